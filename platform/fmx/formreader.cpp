/*
 * Builds a tree of components from its text form into a root that already exists. TLexer cuts the
 * text into tokens, TParser turns these into a tree of TResObject, and TFormReader then walks the
 * tree, creating children and setting properties in text order. References between components wait
 * until the whole tree is made, and Loaded is called last. Errors in a text leave as
 * EResourceError, with the file, position, component path and word. ReadComponentResource looks
 * the text up by the root's class name, among registered texts first and then among those built
 * into the program.
 */
#include "platform/fmx/formreader.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <optional>

#include "platform/fmx/collection.h"

namespace {
// Both count from 1. A column is one QChar, so a tab counts as one and a character outside the
// basic plane as two.
struct TSourcePos {
    int Line = 1;
    int Column = 1;
};

String quoted(const String &word)
{
    // The End token has an empty text. A string token brings its own quotes and gets no second
    // pair.
    if (word.isEmpty())
        return "the end of the text";
    return word.startsWith('\'') ? word : "'" + word + "'";
}

// Every error of a resource goes through here. The reason names the word
// where it says %w.
[[noreturn]] void fail(const String &file, const TSourcePos &pos, const String &path, const String &word,
                       const String &reason)
{
    String text = reason;
    throw EResourceError(file, pos.Line, pos.Column, path, word, text.replace("%w", quoted(word)));
}

// ---- text to tokens -------------------------------------------------------

enum class TTokenKind { End, Ident, Integer, Float, String, Symbol };

// Text is the exact piece of source and serves messages; Value, Integer and Float hold what it
// means and are filled only for the matching kind.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    String Text;  // as written
    String Value; // a string's characters
    int64 Integer = 0;
    double Float = 0;
    TSourcePos Pos;
};

// Hands out one token per call of Next, and End again on each call once the text is used up. It
// keeps references to the text and the file name, so both must outlive it.
class TLexer {
public:
    TLexer(const String &text, const String &file) : FText(text), FFile(file) {}

    TToken Next()
    {
        SkipSpace();
        TToken t;
        t.Pos = FPos;
        const int start = FIndex;
        if (AtEnd())
            return t;
        const QChar c = Peek();
        if (c.isLetter() || c == '_') {
            while (!AtEnd() && (Peek().isLetterOrNumber() || Peek() == '_'))
                Advance();
            t.Kind = TTokenKind::Ident;
        } else if (c.isDigit() || ((c == '-' || c == '+') && PeekAt(1).isDigit())) {
            // A sign belongs to the number only when a digit follows at once; otherwise + is left
            // as the symbol that joins strings, and - is an unexpected character.
            ReadNumber(t);
        } else if (c == '$') {
            ReadHex(t);
        } else if (c == '\'' || c == '#') {
            ReadString(t);
        } else if (String("=:[](),<>.+").contains(c)) {
            Advance();
            t.Kind = TTokenKind::Symbol;
        } else {
            fail(FFile, FPos, String(), String(c), "unexpected character %w");
        }
        t.Text = FText.mid(start, FIndex - start);
        return t;
    }

private:
    bool AtEnd() const { return FIndex >= FText.size(); }
    QChar Peek() const { return PeekAt(0); }
    // Past the end this gives a null QChar, which matches none of the characters tested for, so
    // looking ahead needs no bounds check.
    QChar PeekAt(int offset) const { return FIndex + offset < FText.size() ? FText[FIndex + offset] : QChar(); }
    void Advance()
    {
        // Needs a character at FIndex: callers first test AtEnd or have matched a character with
        // Peek.
        if (FText[FIndex] == '\n') {
            ++FPos.Line;
            FPos.Column = 1;
        } else {
            ++FPos.Column;
        }
        ++FIndex;
    }
    void SkipSpace()
    {
        while (!AtEnd() && Peek().isSpace())
            Advance();
    }

    void ReadNumber(TToken &t)
    {
        const int start = FIndex;
        if (Peek() == '-' || Peek() == '+')
            Advance();
        bool isFloat = false;
        while (!AtEnd() && Peek().isDigit())
            Advance();
        // A point counts only with a digit after it, so 1.5 is one token while 1. leaves the point
        // to be read as a symbol.
        if (Peek() == '.' && PeekAt(1).isDigit()) {
            isFloat = true;
            Advance();
            while (!AtEnd() && Peek().isDigit())
                Advance();
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (PeekAt(1).isDigit() || ((PeekAt(1) == '-' || PeekAt(1) == '+') && PeekAt(2).isDigit()))) {
            isFloat = true;
            // The two steps take the e and the sign or first digit after it; the loop takes the
            // rest. In 2e-5 they take e and -, in 2e5 they take e and 5.
            Advance();
            Advance();
            while (!AtEnd() && Peek().isDigit())
                Advance();
        }
        const String text = FText.mid(start, FIndex - start);
        bool ok = false;
        if (isFloat) {
            t.Kind = TTokenKind::Float;
            t.Float = text.toDouble(&ok);
        } else {
            t.Kind = TTokenKind::Integer;
            t.Integer = text.toLongLong(&ok);
        }
        if (!ok)
            fail(FFile, t.Pos, String(), text, "%w is not a number");
    }

    void ReadHex(TToken &t)
    {
        Advance();
        const int start = FIndex;
        while (!AtEnd() && isHexDigit(Peek()))
            Advance();
        bool ok = false;
        t.Kind = TTokenKind::Integer;
        // Read as unsigned and then cast, so all 64 bits can be given: $FFFFFFFFFFFFFFFF becomes
        // -1. No digits, or more than 64 bits, fail.
        t.Integer = int64(FText.mid(start, FIndex - start).toULongLong(&ok, 16));
        if (!ok)
            fail(FFile, t.Pos, String(), FText.mid(start - 1, FIndex - start + 1), "%w needs hexadecimal digits");
    }

    // 'text' with '' for a quote, and #nnn or #$hh characters, in any sequence.
    void ReadString(TToken &t)
    {
        t.Kind = TTokenKind::String;
        for (;;) {
            if (Peek() == '\'') {
                // Kept so that an unterminated string is reported where it opens and not at the
                // line end where it is noticed.
                const TSourcePos open = FPos;
                const int openIndex = FIndex;
                Advance();
                for (;;) {
                    if (AtEnd() || Peek() == '\n')
                        fail(FFile, open, String(), FText.mid(openIndex, FIndex - openIndex), "unterminated string %w");
                    if (Peek() == '\'') {
                        Advance();
                        // Two quotes in a row stand for one: the second is still at Peek and is
                        // added below, so 'it''s' gives it's.
                        if (Peek() != '\'')
                            break;
                    }
                    t.Value += Peek();
                    Advance();
                }
            } else if (Peek() == '#') {
                const TSourcePos at = FPos;
                const int start = FIndex;
                Advance();
                const bool hex = Peek() == '$';
                if (hex)
                    Advance();
                const int digits = FIndex;
                while (!AtEnd() && (hex ? isHexDigit(Peek()) : Peek().isDigit()))
                    Advance();
                bool ok = false;
                const uint code = FText.mid(digits, FIndex - digits).toUInt(&ok, hex ? 16 : 10);
                // One code makes one UTF-16 unit, so a character above FFFF has to be written as
                // two codes.
                if (!ok || code > 0xFFFF)
                    fail(FFile, at, String(), FText.mid(start, FIndex - start), "bad character code %w");
                t.Value += QChar(char16_t(code));
            } else {
                // Anything else ends the token, a space too: 'a'#13'b' is one string of three
                // characters, while 'a' 'b' are two tokens.
                return;
            }
        }
    }

    static bool isHexDigit(QChar c)
    {
        return c.isDigit() || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    const String &FText;
    const String &FFile;
    int FIndex = 0;
    TSourcePos FPos;
};

// ---- tokens to a tree -----------------------------------------------------

struct TResItem;

// Kind says which fields count: Items for a set or a list, Collection for a collection. Raw is the
// first token alone, so for a set it is just the bracket.
struct TResValue {
    enum TKind { vInteger, vFloat, vString, vIdent, vSet, vList, vCollection } Kind = vInteger;
    int64 Int = 0;
    double Float = 0;
    String Text; // an identifier or a string's characters
    String Raw;  // as written, for messages
    std::vector<TResValue> Items;
    std::vector<TResItem> Collection;
    TSourcePos Pos;
};

struct TResProperty {
    String Name;
    TSourcePos Pos;
    TResValue Value;
};

struct TResItem {
    TSourcePos Pos;
    std::vector<TResProperty> Properties;
};

struct TResObject {
    String Name;
    String ClassName;
    TSourcePos Pos;
    // Apart from Pos, so that errors about the class point at its name and not at the word object.
    TSourcePos ClassPos;
    std::vector<TResProperty> Properties;
    std::vector<TResObject> Children;
};

// Recursive descent with one token of lookahead: FToken is the next token not yet used, and a Read
// method starts with it at its first token and leaves it just after its last. FPath names the
// component being read, for messages. The text and the file name must outlive the parser.
class TParser {
public:
    TParser(const String &text, const String &file) : FLexer(text, file), FFile(file) { Advance(); }

    TResObject ReadRoot()
    {
        TResObject root = ReadObject();
        if (FToken.Kind != TTokenKind::End)
            Fail("expected the end of the text, found %w");
        return root;
    }

    // The class named on the first line.
    String ReadClassName()
    {
        TResObject header;
        // Stops after the header, so faults further down come to light only when the resource is
        // read.
        ReadObjectHeader(header);
        return header.ClassName;
    }

private:
    // Errors of the lexer learn here which component they are in.
    void Advance()
    {
        try {
            FToken = FLexer.Next();
        } catch (const EResourceError &e) {
            throw EResourceError(e.File(), e.Line(), e.Column(), FPath, e.Word(), e.Reason());
        }
    }
    bool IsSymbol(const char *symbol) const
    {
        return FToken.Kind == TTokenKind::Symbol && FToken.Text == QLatin1String(symbol);
    }
    bool IsWord(const char *word) const
    {
        // Keywords are plain identifiers compared without case, so a property line cannot start
        // with end or object.
        return FToken.Kind == TTokenKind::Ident && FToken.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void Fail(const String &reason) { fail(FFile, FToken.Pos, FPath, FToken.Text, reason); }
    void Expect(const char *symbol)
    {
        // arg fills %1 and leaves %w, which fail replaces with the word.
        if (!IsSymbol(symbol))
            Fail(QString("expected '%1', found %w").arg(QLatin1String(symbol)));
        Advance();
    }
    String ExpectIdent(const char *what)
    {
        if (FToken.Kind != TTokenKind::Ident)
            Fail(QString("expected %1, found %w").arg(QLatin1String(what)));
        const String name = FToken.Text;
        Advance();
        return name;
    }

    // Leaves FPath at the new object's path.
    void ReadObjectHeader(TResObject &object)
    {
        object.Pos = FToken.Pos;
        if (!IsWord("object"))
            Fail("expected 'object', found %w");
        Advance();
        object.Name = ExpectIdent("a component name");
        // Form1 and then Panel1 give Form1.Panel1. It is set before the colon is read, so that
        // errors in the rest of the header already name this component.
        FPath = FPath.isEmpty() ? object.Name : FPath + "." + object.Name;
        Expect(":");
        object.ClassPos = FToken.Pos;
        object.ClassName = ExpectIdent("a class name");
    }

    TResObject ReadObject()
    {
        const String parentPath = FPath;
        TResObject object;
        ReadObjectHeader(object);
        // Properties come first, then children: once a child has been read, only another object or
        // end may follow.
        while (!IsWord("object") && !IsWord("end"))
            object.Properties.push_back(ReadProperty());
        while (IsWord("object"))
            object.Children.push_back(ReadObject());
        if (!IsWord("end"))
            Fail("expected 'object' or 'end', found %w");
        // Put back before Advance, so that a lexer error in the token after end is laid to the
        // parent.
        FPath = parentPath;
        Advance();
        return object;
    }

    TResProperty ReadProperty()
    {
        TResProperty property;
        property.Pos = FToken.Pos;
        property.Name = ExpectIdent("a property name");
        while (IsSymbol(".")) {
            Advance();
            property.Name += "." + ExpectIdent("a property name");
        }
        Expect("=");
        property.Value = ReadValue();
        return property;
    }

    TResValue ReadValue()
    {
        TResValue value;
        value.Pos = FToken.Pos;
        value.Raw = FToken.Text;
        switch (FToken.Kind) {
        case TTokenKind::Integer:
            value.Kind = TResValue::vInteger;
            value.Int = FToken.Integer;
            Advance();
            return value;
        case TTokenKind::Float:
            value.Kind = TResValue::vFloat;
            value.Float = FToken.Float;
            Advance();
            return value;
        case TTokenKind::String:
            value.Kind = TResValue::vString;
            value.Text = FToken.Value;
            Advance();
            // 'a' + 'b' continues a string on the next line.
            while (IsSymbol("+")) {
                Advance();
                if (FToken.Kind != TTokenKind::String)
                    Fail("expected a string after '+', found %w");
                value.Text += FToken.Value;
                Advance();
            }
            return value;
        case TTokenKind::Ident:
            value.Kind = TResValue::vIdent;
            value.Text = FToken.Text;
            Advance();
            return value;
        default:
            break;
        }
        if (IsSymbol("["))
            return ReadSet(value);
        if (IsSymbol("("))
            return ReadList(value);
        if (IsSymbol("<"))
            return ReadCollection(value);
        Fail("expected a value, found %w");
    }

    TResValue ReadSet(TResValue &value)
    {
        value.Kind = TResValue::vSet;
        Advance();
        while (!IsSymbol("]")) {
            // A comma is needed between members and may not trail: [a,] fails at the bracket,
            // while [] is the empty set.
            if (!value.Items.empty())
                Expect(",");
            TResValue member;
            member.Pos = FToken.Pos;
            member.Kind = TResValue::vIdent;
            member.Text = member.Raw = ExpectIdent("a set member");
            value.Items.push_back(member);
        }
        Advance();
        return value;
    }

    TResValue ReadList(TResValue &value)
    {
        value.Kind = TResValue::vList;
        Advance();
        while (!IsSymbol(")")) {
            // Tested here so that the message asks for the missing bracket, where ReadValue would
            // ask for a value. Entries have no separator: 'a' 'b' are two entries, 'a' + 'b' is
            // one.
            if (FToken.Kind == TTokenKind::End)
                Fail("expected ')', found %w");
            value.Items.push_back(ReadValue());
        }
        Advance();
        return value;
    }

    TResValue ReadCollection(TResValue &value)
    {
        value.Kind = TResValue::vCollection;
        Advance();
        while (!IsSymbol(">")) {
            TResItem item;
            item.Pos = FToken.Pos;
            // An item without properties is valid: <item end item end> makes two.
            if (!IsWord("item"))
                Fail("expected 'item' or '>', found %w");
            Advance();
            while (!IsWord("end")) {
                if (FToken.Kind == TTokenKind::End)
                    Fail("expected 'end', found %w");
                item.Properties.push_back(ReadProperty());
            }
            Advance();
            value.Collection.push_back(std::move(item));
        }
        Advance();
        return value;
    }

    TLexer FLexer;
    const String &FFile;
    TToken FToken;
    String FPath;
};

String kindName(TPropKind kind)
{
    switch (kind) {
    case TPropKind::Integer:
        return "a whole number";
    case TPropKind::Float:
        return "a number";
    case TPropKind::String:
        return "a string";
    case TPropKind::Boolean:
        return "True or False";
    case TPropKind::Set:
        return "a set [...]";
    case TPropKind::Color:
        return "a colour";
    case TPropKind::Component:
    case TPropKind::Event:
        return "a name";
    case TPropKind::Strings:
        return "a list of strings (...)";
    case TPropKind::Collection:
        return "a collection <...>";
    default:
        return "a value";
    }
}

// Takes a number such as $FF0000FF, a colour name, or x and eight hexadecimal digits such as
// xFF0000FF, which the lexer delivers as an identifier because it starts with a letter. Gives
// nothing for any other value.
std::optional<int64> colorOf(const TResValue &value)
{
    if (value.Kind == TResValue::vInteger)
        return value.Int;
    if (value.Kind != TResValue::vIdent)
        return std::nullopt;
    if (auto named = AlphaColorNames().ValueOf(value.Text))
        return named;
    if (value.Text.size() == 9 && (value.Text[0] == 'x' || value.Text[0] == 'X')) {
        bool ok = false;
        const uint32 argb = value.Text.mid(1).toUInt(&ok, 16);
        if (ok)
            return int64(argb);
    }
    return std::nullopt;
}

// ---- registered and built-in resources ------------------------------------

struct TResourceText {
    String FileName;
    String Text;
};

QHash<String, TResourceText> &registeredResources()
{
    // Keyed by class name in lower case. A static inside the function exists from the first call
    // on, so registering works even during static initialisation elsewhere.
    static QHash<String, TResourceText> resources;
    return resources;
}

String headerClassName(const String &text, const String &fileName)
{
    return TParser(text, fileName).ReadClassName();
}

QHash<String, TResourceText> builtInResources()
{
    QHash<String, TResourceText> found;
    QDirIterator it(":/forms", {"*.fmx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const String path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const String text = String::fromUtf8(file.readAll());
        // Only the header is parsed here. If two files name the same class, the one found later
        // replaces the earlier.
        found.insert(headerClassName(text, path).toLower(), {path, text});
    }
    return found;
}
} // namespace

// The message reads like main.fmx:3:5: Form1: unknown property 'Foo', with - in place of an empty
// path. The reason arrives with its word filled in.
EResourceError::EResourceError(const String &file, int line, int column, const String &path, const String &word,
                               const String &reason)
    : EReadError(QString("%1:%2:%3: %4: %5").arg(file).arg(line).arg(column).arg(path.isEmpty() ? "-" : path, reason)),
      FFile(file), FLine(line), FColumn(column), FPath(path), FWord(word), FReason(reason)
{
}

// Builds the components of one resource tree into its root.
class TFormReader {
public:
    // Serves for one Read: FLoaded and FReferences are filled along the way and not emptied.
    TFormReader(TComponent &root, const String &file) : FRoot(root), FFile(file) {}

    void Read(const TResObject &top)
    {
        // The class must be the root's own, letter case aside; an ancestor's resource is refused.
        // This is tested before the root is touched.
        if (top.ClassName.compare(FRoot.ClassName(), Qt::CaseInsensitive) != 0)
            fail(FFile, top.ClassPos, top.Name, top.ClassName, "the resource is for %w, not for " + FRoot.ClassName());
        // Comes before the first property is set, so that setters such as TCustomEdit::SetText
        // raise no events meanwhile.
        FRoot.SetLoading();
        FLoaded.push_back(&FRoot);
        Guard(top.Pos, top.Name, top.Name, String(), [&] { FRoot.SetName(top.Name); });
        ReadObject(FRoot, top, top.Name);
        // Waits for the complete tree, as a property may name a component that comes later in the
        // text. Loaded then runs in order of creation, parents before their children.
        ResolveReferences();
        for (TComponent *c : FLoaded)
            c->Loaded();
    }

private:
    // A component property whose value waits for ResolveReferences. Target and Property are plain
    // pointers and must still be valid then.
    struct TReference {
        TObject *Target;
        const TPropInfo *Property;
        TResValue Value;
        String Path;
    };

    [[noreturn]] void Fail(const TSourcePos &pos, const String &path, const String &word, const String &reason)
    {
        fail(FFile, pos, path, word, reason);
    }

    // Runs a step of the layer; its exception becomes a resource error,
    // its message after prefix.
    template <class F>
    void Guard(const TSourcePos &pos, const String &path, const String &word, const String &prefix, F &&step)
    {
        try {
            step();
        } catch (const EResourceError &) {
            // This error already names a closer place, such as a property inside a collection
            // item, so it passes unchanged.
            throw;
        } catch (const Exception &error) {
            Fail(pos, path, word, prefix + error.Message());
        }
    }

    void ReadObject(TComponent &component, const TResObject &node, const String &path)
    {
        for (const TResProperty &property : node.Properties)
            ApplyProperty(component, property, path);
        for (const TResObject &child : node.Children)
            CreateChild(component, child, path + "." + child.Name);
    }

    void CreateChild(TComponent &parent, const TResObject &node, const String &path)
    {
        const TMetaClass *cls = TMetaClass::Find(node.ClassName);
        if (!cls)
            Fail(node.ClassPos, path, node.ClassName, "unknown class %w");
        if (!cls->InheritsFrom(TComponent::Meta) || !cls->CanCreate())
            Fail(node.ClassPos, path, node.ClassName, "class %w cannot be created");
        // A field in the root's class with the component's name is optional. When there is one, it
        // must be able to hold this class, and it is set to the component below.
        const TFieldInfo *field = FRoot.ClassType().FindField(node.Name);
        const String misfit = "class %w does not fit the field " + node.Name + " of class " +
                              (field ? field->Class->ClassName() : String());
        if (field && !cls->InheritsFrom(*field->Class))
            Fail(node.ClassPos, path, node.ClassName, misfit);
        TComponent *component = nullptr;
        // The root owns the components created here at every depth, whatever their parent, which
        // is how ResolveReferences can find them by name through it.
        Guard(node.ClassPos, path, node.ClassName, "cannot create %w: ", [&] { component = cls->Create(&FRoot); });
        component->SetLoading();
        FLoaded.push_back(component);
        Guard(node.Pos, path, node.Name, String(), [&] { component->SetName(node.Name); });
        Guard(node.Pos, path, node.ClassName, String(), [&] { component->SetParentComponent(&parent); });
        if (field && !field->Assign(FRoot, component))
            Fail(node.ClassPos, path, node.ClassName, misfit);
        ReadObject(*component, node, path);
    }

    void ApplyProperty(TObject &target, const TResProperty &property, const String &path)
    {
        const QStringList parts = property.Name.split('.');
        TObject *object = &target;
        // Walks down to the object that holds the last part: Font.Size gets the object of Font,
        // and Size is then set on that. A name like Items.Strings is the exception, where the last
        // part is not looked up as a property but marks a list of lines.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo &info = Find(*object, parts[i], property, path);
            if (info.Kind == TPropKind::Strings && i + 2 == parts.size() &&
                parts[i + 1].compare("Strings", Qt::CaseInsensitive) == 0)
                return SetLines(*object, info, property.Value, path);
            if (info.Kind != TPropKind::Object)
                Fail(property.Pos, path, parts[i], "property %w has no properties");
            object = info.GetObject(*object);
        }
        const TPropInfo &info = Find(*object, parts.last(), property, path);
        const TResValue &value = property.Value;
        Guard(value.Pos, path, value.Raw, "%w does not fit " + info.Name + ": ",
              [&] { SetValue(*object, info, value, path); });
    }

    const TPropInfo &Find(const TObject &object, const String &name, const TResProperty &property, const String &path)
    {
        const TPropInfo *info = object.ClassType().FindProperty(name);
        if (!info)
            Fail(property.Pos, path, name, "unknown property %w");
        return *info;
    }

    [[noreturn]] void Mismatch(const TPropInfo &info, const TResValue &value, const String &path)
    {
        Fail(value.Pos, path, value.Raw, "%w does not fit " + info.Name + " (" + kindName(info.Kind) + " expected)");
    }

    void SetValue(TObject &object, const TPropInfo &info, const TResValue &value, const String &path)
    {
        if (info.Kind == TPropKind::Object)
            Fail(value.Pos, path, info.Name, "property %w takes its properties one by one");
        if (info.Kind == TPropKind::Strings)
            Fail(value.Pos, path, info.Name, "property %w takes its lines as " + info.Name + ".Strings = (...)");
        if (info.Kind == TPropKind::Collection)
            return SetCollection(object, info, value, path);
        // Tested after object, strings and collection properties, which are filled in place and
        // not assigned.
        if (info.IsReadOnly())
            Fail(value.Pos, path, info.Name, "property %w is read-only");
        switch (info.Kind) {
        case TPropKind::Integer:
            if (value.Kind != TResValue::vInteger)
                Mismatch(info, value, path);
            return info.SetOrdinal(object, value.Int);
        case TPropKind::Float:
            // A whole number fits a float property, 10 giving 10.0; a float does not fit an
            // integer one.
            if (value.Kind == TResValue::vInteger)
                return info.SetFloat(object, double(value.Int));
            if (value.Kind != TResValue::vFloat)
                Mismatch(info, value, path);
            return info.SetFloat(object, value.Float);
        case TPropKind::String:
            if (value.Kind != TResValue::vString)
                Mismatch(info, value, path);
            return info.SetString(object, value.Text);
        case TPropKind::Boolean:
            return info.SetOrdinal(object, BooleanValue(info, value, path));
        case TPropKind::Enum:
            return info.SetOrdinal(object, EnumValue(*info.Enum, value, path));
        case TPropKind::Set:
            return info.SetOrdinal(object, SetBits(info, value, path));
        case TPropKind::Color:
            if (auto color = colorOf(value))
                return info.SetOrdinal(object, *color);
            Fail(value.Pos, path, value.Raw, "unknown colour %w");
        case TPropKind::Component:
            if (value.Kind != TResValue::vIdent)
                Mismatch(info, value, path);
            // The named component may not exist yet, so ResolveReferences checks its type and sets
            // it later.
            FReferences.push_back({&object, &info, value, path});
            return;
        case TPropKind::Event:
            return BindEvent(object, info, value, path);
        default:
            Mismatch(info, value, path);
        }
    }

    int64 BooleanValue(const TPropInfo &info, const TResValue &value, const String &path)
    {
        // Only the words count; the numbers 0 and 1 are a mismatch.
        if (value.Kind == TResValue::vIdent) {
            if (value.Text.compare("True", Qt::CaseInsensitive) == 0)
                return 1;
            if (value.Text.compare("False", Qt::CaseInsensitive) == 0)
                return 0;
        }
        Mismatch(info, value, path);
    }

    int64 EnumValue(const TEnumInfo &names, const TResValue &value, const String &path)
    {
        if (value.Kind == TResValue::vIdent)
            if (auto v = names.ValueOf(value.Text))
                return *v;
        Fail(value.Pos, path, value.Raw, "unknown value %w for " + names.TypeName());
    }

    int64 SetBits(const TPropInfo &info, const TResValue &value, const String &path)
    {
        if (value.Kind != TResValue::vSet)
            Mismatch(info, value, path);
        uint64 bits = 0;
        // Bit n stands for ordinal n: members with ordinals 0 and 2 give 1 + 4 = 5. Ordinals must
        // stay below 64 for the shift, and a repeated member changes nothing.
        for (const TResValue &member : value.Items)
            bits |= uint64(1) << EnumValue(*info.Enum, member, path);
        return int64(bits);
    }

    void SetLines(TObject &object, const TPropInfo &info, const TResValue &value, const String &path)
    {
        if (value.Kind != TResValue::vList)
            Mismatch(info, value, path);
        // Gathered in full first, so a line of the wrong kind leaves the property as it was.
        std::vector<String> lines;
        for (const TResValue &line : value.Items) {
            if (line.Kind != TResValue::vString)
                Fail(line.Pos, path, line.Raw, "%w in " + info.Name + " is not a string");
            lines.push_back(line.Text);
        }
        Guard(value.Pos, path, info.Name, "%w: ", [&] { info.SetLines(object, lines); });
    }

    void SetCollection(TObject &object, const TPropInfo &info, const TResValue &value, const String &path)
    {
        if (value.Kind != TResValue::vCollection)
            Mismatch(info, value, path);
        TCollection *collection = info.GetCollection(object);
        // The items in the text replace what the collection held and are not added to it.
        collection->Clear();
        for (const TResItem &item : value.Collection) {
            TCollectionItem *added = collection->Add();
            const String itemPath = QString("%1.%2[%3]").arg(path, info.Name).arg(added->Index());
            for (const TResProperty &property : item.Properties)
                ApplyProperty(*added, property, itemPath);
        }
    }

    void BindEvent(TObject &object, const TPropInfo &info, const TResValue &value, const String &path)
    {
        if (value.Kind != TResValue::vIdent)
            Mismatch(info, value, path);
        // Handlers are looked up in the root's class and bound to the root, whichever component
        // has the event.
        const TMethodInfo *method = FRoot.ClassType().FindMethod(value.Text);
        if (!method)
            Fail(value.Pos, path, value.Raw, "unknown method %w (no published method of " + FRoot.ClassName() + ")");
        if (*method->Signature != *info.Signature)
            Fail(value.Pos, path, value.Raw, "method %w does not fit the event " + info.Name);
        info.SetEvent(object, *method, &FRoot);
    }

    void ResolveReferences()
    {
        for (const TReference &ref : FReferences) {
            const TResValue &value = ref.Value;
            TComponent *component = FRoot.FindComponent(value.Text);
            // The root is not among the components it owns, so its own name is compared apart,
            // which lets a child refer to the form.
            if (!component && FRoot.Name().compare(value.Text, Qt::CaseInsensitive) == 0)
                component = &FRoot;
            if (!component)
                Fail(value.Pos, ref.Path, value.Raw, "unknown component %w");
            if (!component->InheritsFrom(*ref.Property->Class))
                Fail(value.Pos, ref.Path, value.Raw,
                     "component %w is a " + component->ClassName() + ", not a " + ref.Property->Class->ClassName() +
                         " as " + ref.Property->Name + " needs");
            Guard(value.Pos, ref.Path, value.Raw, "%w: ", [&] { ref.Property->SetComponent(*ref.Target, component); });
        }
    }

    TComponent &FRoot;
    const String &FFile;
    std::vector<TComponent *> FLoaded;
    std::vector<TReference> FReferences;
};

void ReadComponentText(TComponent &root, const String &text, const String &fileName)
{
    // The whole text is parsed before the root is touched, so a syntax error leaves it as it was.
    const TResObject tree = TParser(text, fileName).ReadRoot();
    TFormReader(root, fileName).Read(tree);
}

void RegisterFormResource(const String &fileName, const String &text)
{
    // A second text for the same class replaces the first. A faulty header throws here and nothing
    // is registered.
    registeredResources().insert(headerClassName(text, fileName).toLower(), {fileName, text});
}

void ReadComponentResource(TComponent &root)
{
    // Scanned at the first call and then kept. If a header fails to parse, the error leaves here
    // and the next call scans again.
    static const QHash<String, TResourceText> builtIn = builtInResources();
    // The exact class alone is looked up; an ancestor's resource is not used.
    const String key = root.ClassName().toLower();
    auto it = registeredResources().constFind(key);
    if (it == registeredResources().constEnd()) {
        it = builtIn.constFind(key);
        if (it == builtIn.constEnd())
            throw EReadError("Resource " + root.ClassName().toUpper() + " not found");
    }
    ReadComponentText(root, it->Text, it->FileName);
}
