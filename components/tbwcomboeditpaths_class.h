/*
 * Gives the separated-values box methods named for folders, nearly all forwarding inline.
 */
#pragma once
// The folder box: its values are folders.
#include "components/tbwcomboeditseparatedby_class.h"

class TbwComboEditPaths : public TbwComboEditSeparatedBy {
    FMX_CLASS(TbwComboEditPaths)

public:
    explicit TbwComboEditPaths(TComponent *owner);

    // Puts the separator before the folder unless the text is still empty.
    int32 AddPath(const String &folder) { return AppendValue(folder); }
    int32 SetPaths(const String &text);
    String GetPath(int32 index) const { return GetValue(index); }
    int32 IndexOfPath(const String &folder) const { return IndexOfValue(folder); }
    int32 GetPathCount() const { return GetValueCount(); }
};
