#include "platform/rtl/compare.h"

#include <QCollator>
#include <QLocale>

#include <memory>

namespace {
// QCollator is not safe to share between threads; each thread keeps its own
// and renews it when the default locale changes.
QCollator &collatorForThisThread()
{
    thread_local std::unique_ptr<QCollator> collator;
    const QLocale current;
    if (!collator || collator->locale() != current) {
        collator = std::make_unique<QCollator>(current);
        collator->setCaseSensitivity(Qt::CaseSensitive);
    }
    return *collator;
}
} // namespace

int AnsiCompareStr(const String &a, const String &b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    return collatorForThisThread().compare(a, b);
}
