#pragma once
// Sparse files for the text search's tests, and the bytes the process reads.
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/rtl/filename.h"
#include "platform/rtl/types.h"

// A file of size bytes that holds the pieces at their offsets and zeros
// (holes, where the file system has them) everywhere else.
inline bool writeSparse(const QString &path, int64 size, const std::vector<std::pair<int64, QByteArray>> &pieces)
{
    const int fd = ::open(FileNameToBytes(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    bool done = fd >= 0 && ::ftruncate(fd, size) == 0;
    for (const auto &[offset, bytes] : pieces)
        done = done && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), offset) == bytes.size();
    return fd >= 0 && ::close(fd) == 0 && done;
}

// Whether the file system keeps the hole that starts at offset in the file.
inline bool hasHoleAt(const QString &path, int64 offset)
{
    const int fd = ::open(FileNameToBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool hole = fd >= 0 && ::lseek(fd, offset, SEEK_HOLE) == offset;
    if (fd >= 0)
        ::close(fd);
    return hole;
}

// The bytes this process has read from files so far.
inline int64 bytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return int64(std::stoll(line.substr(6)));
    return -1;
}
