#pragma once
// A chain of folders whose path is longer than the system's path limit. It is
// made, filled and removed through descriptors, since the system takes no
// path that long.
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/filename.h"

class TDeepFolder {
public:
    explicit TDeepFolder(const QString &root, int levels = 24)
    {
        FPath = FileNameToBytes(root);
        FFolders.push_back(::open(FPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (int i = 0; i < levels && FFolders.back() >= 0; ++i) {
            const QByteArray name = QByteArray::number(i) + QByteArray(200, 'd');
            ::mkdirat(FFolders.back(), name.constData(), 0700);
            FFolders.push_back(::openat(FFolders.back(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            FNames.push_back(name);
            FPath += "/" + name;
        }
    }
    ~TDeepFolder()
    {
        for (const QByteArray &file : FFiles)
            ::unlinkat(FFolders.back(), file.constData(), 0);
        for (std::size_t i = FNames.size(); i-- > 0;) {
            ::close(FFolders[i + 1]);
            ::unlinkat(FFolders[i], FNames[i].constData(), AT_REMOVEDIR);
        }
        ::close(FFolders[0]);
    }
    TDeepFolder(const TDeepFolder &) = delete;
    TDeepFolder &operator=(const TDeepFolder &) = delete;

    bool IsValid() const { return FFolders.back() >= 0; }
    QString Path() const { return FileNameFromBytes(FPath); }
    qsizetype PathBytes() const { return FPath.size(); }

    // Writes a file of the given byte name in the deepest folder.
    bool Write(const QByteArray &name, const QByteArray &content)
    {
        const int fd = ::openat(FFolders.back(), name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        FFiles.push_back(name);
        const bool written = ::write(fd, content.constData(), std::size_t(content.size())) == content.size();
        ::close(fd);
        return written;
    }

private:
    QByteArray FPath;
    std::vector<int> FFolders;
    std::vector<QByteArray> FNames;
    std::vector<QByteArray> FFiles;
};
