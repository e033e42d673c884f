/*
 * A splitter that adds no behaviour to TSplitter and inherits its constructors.
 */
#pragma once
#include "platform/fmx/splitter.h"

class TbwSplitter : public TSplitter {
    FMX_CLASS(TbwSplitter)

public:
    using TSplitter::TSplitter;
};
