#pragma once
// The form-resource reader. A resource is text:
//
//   object Form1: TForm1
//     Caption = 'Brastwick '#39'Gantrove'#39
//     ClientWidth = 931
//     OnCreate = FormCreate
//     object pPanel: TbwPanel
//       Align = Top
//       Margins.Left = 6.0
//       Font.Style = [fsBold]
//       Items.Strings = ('Byte' 'Kilobyte (KB)')
//       Columns = <item Header = 'File' end>
//     end
//   end
//
// Every component is created with the root as its owner through its own
// class's constructor and placed in the object it is written in; then its
// properties are set in the order written, the root's published field of
// the same name is assigned and events are bound to the root's published
// methods. Component references are resolved at the end, then Loaded runs
// for every component, the root first. While reading, components are
// csLoading, so no change event is raised.
//
// Any error stops the reading with an EResourceError that names the file,
// line and column, the component path and the word.
#include "platform/fmx/component.h"

class EResourceError : public EReadError {
public:
    EResourceError(const String &file, int line, int column, const String &path, const String &word,
                   const String &reason);

    const String &File() const { return FFile; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    const String &Path() const { return FPath; }
    const String &Word() const { return FWord; }
    // The message without the place.
    const String &Reason() const { return FReason; }

private:
    String FFile;
    int FLine;
    int FColumn;
    String FPath;
    String FWord;
    String FReason;
};

// Reads text into root, whose class must be the one the text's first
// object names; fileName is what errors call the text.
void ReadComponentText(TComponent &root, const String &text, const String &fileName);

// Registers a resource text for the class named on its first line. Texts
// built into the program live under the Qt resource folder ":/forms" and are
// found there without registration.
void RegisterFormResource(const String &fileName, const String &text);
// Reads the resource of root's class; EReadError when there is none.
void ReadComponentResource(TComponent &root);
