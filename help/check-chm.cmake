# Checks that the file CHM exists and is a compiled HTML Help file.
if(NOT EXISTS "${CHM}")
  message(FATAL_ERROR "${CHM} is missing")
endif()
file(READ "${CHM}" magic LIMIT 4 HEX)
if(NOT magic STREQUAL "49545346") # "ITSF"
  message(FATAL_ERROR "${CHM} is not a CHM file")
endif()
