#pragma once
// Styles by name. A style is a tree of objects with style names that a
// styled control loads when it is first shown and reads in ApplyStyle
// (FindStyleResource). Register one from a static initializer:
//
//   static const bool registered = RegisterStyle("buttonstyle", [](TFmxObject &root) {
//       auto *glyph = new TGlyphStyle(&root); // owned and parented by the root
//       glyph->SetStyleName("glyphstyle");
//       glyph->SetParent(&root);
//   });
#include <functional>
#include <memory>

#include "platform/fmx/types.h"

using TStyleBuilder = std::function<void(TFmxObject &root)>;

// Returns true so that it can initialise a static; names ignore case.
bool RegisterStyle(const String &name, TStyleBuilder build);
// A new tree of the style of that name, or null when none is registered.
std::unique_ptr<TFmxObject> BuildStyle(const String &name);
