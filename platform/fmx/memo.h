#pragma once
// Multi-line text input; its text is its Lines.
#include <memory>
#include <vector>

#include "platform/fmx/controls.h"
#include "platform/rtl/classes.h"

class TMemo;

// The lines of a memo: every change shows at once.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(TMemo &memo) : FMemo(memo) {}

    int32 Count() const override;
    String Strings(int32 index) const override;
    void SetStrings(int32 index, const String &text) override;
    void Insert(int32 index, const String &text) override;
    void Delete(int32 index) override;
    void Clear() override;

private:
    void CheckIndex(int32 index, int32 limit) const;
    TMemo &FMemo;
};

class TMemo : public TStyledControl {
    FMX_CLASS(TMemo)

public:
    // 100 x 100, can take the focus.
    explicit TMemo(TComponent *owner);
    ~TMemo() override;

    TStrings *Lines() const { return FLinesObject.get(); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    // On: scroll bars show when the lines need them; off: never.
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool show);

    // After every change of the lines, typed or set; not while loading.
    TNotifyEvent OnChangeTracking;
    // When the lines were set, or once the user leaves the memo after typing.
    TNotifyEvent OnChange;

protected:
    void PresentationCreated() override;
    void UpdatePresentation() override;
    void DoExit() override;

private:
    friend class TMemoLines;
    // appended: the only change was a line added at the end.
    void LinesChanged(bool appended);
    void Typed();

    std::vector<String> FLines;
    std::unique_ptr<TMemoLines> FLinesObject;
    bool FReadOnly = false;
    bool FWordWrap = false;
    bool FShowScrollBars = true;
    bool FMirroring = false;
    bool FTypedSinceChange = false;
};
