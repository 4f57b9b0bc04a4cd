/*
 * Drives TFormReader::Read over form-description text and checks what it writes into components.
 * TProbe and TProbeRoot record every property write, event binding and Loaded call in one shared
 * log, which the fixture clears before each test, so each test compares the log with an exact
 * expected sequence. TProbeRoot also answers handler lookups by name. The fixture registers TProbe
 * under its class name so nested objects in the text can be created. A table of malformed inputs
 * checks that each one raises an error carrying the file name, the line number and the reason.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "SysUtils.h"
#include "TFormReader.h"
#include "TStandardControls.h"

namespace {

// A function-local static, so every probe in every test appends to the same list; the fixture's
// SetUp empties it before each test.
std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

// Gives each stored value a short "kind payload" form, so one expected string pins down both what
// the reader parsed and how it classified it.
std::string Describe(const TStoredValue &v) {
    switch (v.kind) {
        case TStoredValue::Kind::Integer: return "int " + std::to_string(v.integer);
        case TStoredValue::Kind::Identifier: return "ident " + v.text.str();
        case TStoredValue::Kind::String: return "text <" + v.text.str() + ">";
        case TStoredValue::Kind::Set: {
            std::string s = "set [";
            // Members are joined with bare commas, so [fsBold, fsItalic] in the text is logged as
            // "set [fsBold,fsItalic]", and an empty set as "set []".
            for (std::size_t i = 0; i < v.items.size(); ++i) s += (i ? "," : "") + v.items[i].str();
            return s + "]";
        }
    }
    // Reached only when the kind matches none of the four cases above.
    return "?";
}

// Logs every write; knows one event, OnFire, and refuses a property "Unknown".
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    TNotifyEvent OnFire;

    // The name "Unknown" goes to the base class, which the malformed table expects to raise
    // "Unknown property Unknown of P". Every other name is only logged.
    void WriteProperty(const AnsiString &name, const TStoredValue &value) override {
        if (name == "Unknown") TComponent::WriteProperty(name, value);
        Log().push_back(Name.str() + "." + name.str() + " = " + Describe(value));
    }
    // Names other than OnFire go to the base class, which the table expects to raise "Unknown
    // event". EventFromMethod turns the handler that the root looked up into a TNotifyEvent; the
    // HandlerOfWrongType case expects it to raise when the std::any holds an int.
    void WriteEvent(const AnsiString &name, const std::any &method) override {
        if (name != "OnFire") TComponent::WriteEvent(name, method);
        OnFire = EventFromMethod<TNotifyEvent>(name, method);
        Log().push_back(Name.str() + "." + name.str() + " bound");
    }
    // The expected log shows the reader calls this after all of a component's properties and
    // children are written, children first and the root last.
    void Loaded() override { Log().push_back(Name.str() + " loaded"); }
};

class TProbeRoot : public TProbe {
public:
    // The root has no owner; Read fills it in place rather than creating it.
    TProbeRoot() : TProbe(nullptr) {}
    int fired = 0;
    // Used by the reader to resolve handler names. "Fired" yields a notify event that counts calls
    // on this root; "Wrong" yields an int so the wrong-type error can be provoked; any other name
    // yields an empty std::any, which produces "Handler ... not found".
    std::any MethodAddress(const AnsiString &name) const override {
        // The method is const, but the handler it returns must increment fired on this object
        // later.
        auto *self = const_cast<TProbeRoot *>(this);
        if (name == "Fired") return TNotifyEvent([self](TObject *) { ++self->fired; });
        if (name == "Wrong") return std::any(42);
        return {};
    }
};

class FormReaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Lets "object P: TProbe" in the text create a TProbe owned by the object that encloses
        // it.
        TComponentClasses::Register("TProbe", [](TComponent *owner) { return new TProbe(owner); });
        TStandardControls::Register();
    }
    void SetUp() override { Log().clear(); }
};

// One text covers comments, a negative number, a $-hex number, a dotted property name, quoting
// with '' and #-codes, '+' continuation across lines, sets, and nested objects with an event.
TEST_F(FormReaderTest, WritesEveryValueKindInStoredOrderThenLoads) {
    TProbeRoot root;
    TFormReader::Read(root, "TProbeRoot",
                      "// a comment line\n"
                      "object F: TProbeRoot\n"
                      "  Left = -12  // after a value\n"
                      "  Color = $00C0C0C0\n"
                      "  Font.Color = clNavy\n"
                      "  Caption = 'It''s'#32'ok'\n"
                      "  Hint = 'first ' +\n"
                      "    'second'\n"
                      "  Wide = #35336#31639'x'\n"
                      "  Style = [fsBold, fsItalic]\n"
                      "  Empty = []\n"
                      "  object P: TProbe\n"
                      "    Top = 7\n"
                      "    OnFire = Fired\n"
                      "  end\n"
                      "  object Q: TProbe\n"
                      "  end\n"
                      "end\n",
                      "probe.dfm");
    // Writes come in text order. "It''s" gives one quote and #32 gives a space. The Loaded calls
    // for P and Q come before F's own Loaded call.
    const std::vector<std::string> expected = {
        "F.Left = int -12",
        "F.Color = int 12632256",
        "F.Font.Color = ident clNavy",
        "F.Caption = text <It's ok>",
        "F.Hint = text <first second>",
        "F.Wide = text <\xE8\xA8\x88\xE7\xAE\x97x>",
        "F.Style = set [fsBold,fsItalic]",
        "F.Empty = set []",
        "P.Top = int 7",
        "P.OnFire bound",
        "P loaded",
        "Q loaded",
        "F loaded",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(root.Name, AnsiString("F"));
    // P and Q become components of the root; Q has no properties but is still created and loaded.
    ASSERT_EQ(root.Components().size(), 2u);
    auto *p = dynamic_cast<TProbe *>(root.FindComponent("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Owner(), &root);
    // Calling the bound handler must reach root.fired, which shows that OnFire was bound to the
    // root's "Fired" method and not just set to something non-empty.
    ASSERT_TRUE(p->OnFire);
    p->OnFire(p);
    EXPECT_EQ(root.fired, 1);
}

// One malformed input: the case name for test listings, the text given to Read, and the expected
// error.
struct Malformed {
    const char *name;
    const char *text;
    const char *message;  // the whole message after "bad.dfm "
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Malformed &c, std::ostream *os) { *os << c.name; }

const Malformed kMalformed[] = {
    {"Empty", "", "line 1: Expected 'object', found end of resource"},
    {"OtherRootClass", "object F: TOther\nend\n", "line 1: The resource is for a TOther, not a TProbeRoot"},
    {"UnknownClass", "object F: TProbeRoot\n  object X: TNoSuch\n  end\nend\n", "line 2: Class TNoSuch not found"},
    {"MissingEnd", "object F: TProbeRoot\n  object P: TProbe\n  end\n", "line 4: Missing 'end' of F"},
    {"UnterminatedText", "object F: TProbeRoot\n  Caption = 'abc\nend\n", "line 2: Unterminated text"},
    {"UnknownProperty", "object F: TProbeRoot\n  object P: TProbe\n    Unknown = 1\n  end\nend\n",
     "line 3: Unknown property Unknown of P"},
    {"UnknownEvent", "object F: TProbeRoot\n  OnOther = Fired\nend\n", "line 2: Unknown event OnOther of F"},
    {"MissingHandler", "object F: TProbeRoot\n  object P: TProbe\n    OnFire = Nope\n  end\nend\n",
     "line 3: Handler Nope for P.OnFire not found on F"},
    {"HandlerOfWrongType", "object F: TProbeRoot\n  OnFire = Wrong\nend\n",
     "line 2: Handler for OnFire has the wrong type"},
    {"DuplicateName", "object F: TProbeRoot\n  object P: TProbe\n  end\n  object P: TProbe\n  end\nend\n",
     "line 4: A component named P already exists"},
    {"MissingEquals", "object F: TProbeRoot\n  Left 5\nend\n", "line 2: Expected '=' after Left, found number 5"},
    {"MissingValue", "object F: TProbeRoot\n  Left =\nend\n", "line 3: Expected a value for Left, found 'end'"},
    {"TextAfterEnd", "object F: TProbeRoot\nend\nobject G: TProbe\nend\n",
     "line 3: Unexpected 'object' after the last 'end'"},
    {"BadCharacter", "object F: TProbeRoot\n  Left = @\nend\n", "line 2: Unexpected character '@'"},
    {"UnclosedSet", "object F: TProbeRoot\n  Style = [a b]\nend\n",
     "line 2: Expected ',' between set members of Style, found 'b'"},
    {"NumberTooLarge", "object F: TProbeRoot\n  Left = 99999999999999999999\nend\n", "line 2: Number too large"},
    {"NumberWithLetters", "object F: TProbeRoot\n  Left = 12px\nend\n", "line 2: Invalid number"},
    {"CharacterCodeOutOfRange", "object F: TProbeRoot\n  Caption = #1114112\nend\n",
     "line 2: Character code out of range"},
    {"ControlOnNonControl", "object F: TProbeRoot\n  object L: TLabel\n  end\nend\n",
     "line 2: L cannot be placed on F, which is not a control"},
    {"DottedComponentName", "object F: TProbeRoot\n  object A.B: TProbe\n  end\nend\n",
     "line 2: Expected a component name, found 'A.B'"},
};

// Derives from the fixture, so the TProbe registration and the clearing of the log also apply to
// the table-driven cases.
class FormReaderMalformedTest : public FormReaderTest, public testing::WithParamInterface<Malformed> {};

TEST_P(FormReaderMalformedTest, RaisesWithTheLineAndTheReason) {
    TProbeRoot root;
    try {
        TFormReader::Read(root, "TProbeRoot", GetParam().text, "bad.dfm");
        // Reached only when Read returns without throwing, so a malformed text that is accepted
        // fails the test.
        FAIL() << "no error";
    } catch (const Exception &e) {
        // Compares the whole message, including the file name given to Read, and not just part of
        // it.
        EXPECT_EQ(e.Message().str(), std::string("bad.dfm ") + GetParam().message);
    }
}

// Uses each case's name as the test name, so a failure names the malformed input that caused it.
INSTANTIATE_TEST_SUITE_P(Table, FormReaderMalformedTest, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<Malformed> &p) { return std::string(p.param.name); });

}  // namespace
