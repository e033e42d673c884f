/*
 * Keeps style builders in a registry keyed by lower-case name and runs one on a fresh root object
 * for each style built.
 */
#include "platform/fmx/styles.h"

#include <QHash>

namespace {
QHash<String, TStyleBuilder> &styles()
{
    // Created on first use, so a static initializer in another file can register whatever the
    // order of initialization.
    static QHash<String, TStyleBuilder> registry;
    return registry;
}
} // namespace

bool RegisterStyle(const String &name, TStyleBuilder build)
{
    styles().insert(name.toLower(), std::move(build));
    return true;
}

std::unique_ptr<TFmxObject> BuildStyle(const String &name)
{
    const auto it = styles().constFind(name.toLower());
    if (it == styles().constEnd())
        return nullptr;
    auto root = std::make_unique<TFmxObject>(nullptr);
    root->SetStyleName(name);
    (*it)(*root);
    return root;
}
