/*
 * Parses a form resource in one pass, with a hand-written tokenizer and recursive descent. Advance
 * always keeps the next unread token in token_. ReadObject reads one object block and recurses for
 * nested ones, and ReadProperty hands each value to that component's own WriteProperty or
 * WriteEvent. The outermost object is the root itself and must match the expected class; nested
 * objects are created by class name, owned by the root, named and parented. Loaded is called on
 * each created component only after the whole text has parsed, then on the root, and every error
 * goes through Fail, which prefixes the source and line.
 */
#include "TFormReader.h"

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "TControl.h"

namespace {

// One lexical unit. Kind End marks the end of input, and line is where the token starts, used by
// Fail when no other line is given.
struct Token {
    enum class Kind { End, Identifier, Integer, String, Symbol };
    Kind kind = Kind::End;
    std::string text;  // identifier, decoded string, or the symbol
    long long integer = 0;
    int line = 1;
};

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Encodes one code point as one to four UTF-8 bytes. Example: 0xE9 is below 0x800, so it becomes
// 0xC3 0xA9. The caller has already rejected codes above 0x10FFFF and surrogates.
void AppendUtf8(std::string &out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    Parser(TComponent &root, const AnsiString &rootClass, const std::string &text, const AnsiString &source)
        : root_(root), rootClass_(rootClass), text_(text), source_(source) {
        // Primes token_ so that every parse step can inspect the current token before it consumes
        // it.
        Advance();
    }

    void ReadForm() {
        ReadObject(nullptr);
        // Only blanks and comments may follow the root's end, because Advance skips them.
        if (token_.kind != Token::Kind::End) Fail("Unexpected " + Describe(token_) + " after the last 'end'");
        // Loaded runs in the order the objects begin in the text, parents before the children they
        // enclose.
        for (TComponent *component : created_) component->Loaded();
        root_.Loaded();
    }

private:
    [[noreturn]] void Fail(const std::string &message, int line = 0) const {
        // A line of 0 means the current token's line; callers pass a saved line to point at the
        // start of an object or property instead.
        throw Exception(source_ + " line " + IntToStr(line ? line : token_.line) + ": " + AnsiString(message));
    }

    static std::string Describe(const Token &t) {
        switch (t.kind) {
            case Token::Kind::End: return "end of resource";
            case Token::Kind::Identifier: return "'" + t.text + "'";
            case Token::Kind::Integer: return "number " + std::to_string(t.integer);
            case Token::Kind::String: return "text '" + t.text + "'";
            case Token::Kind::Symbol: return "'" + t.text + "'";
        }
        return "?";
    }

    // --- tokens ---

    void SkipBlanks() {
        // line_ only advances here, because quoted text fails at a newline. A // comment runs up
        // to the newline, which the next pass of the loop counts.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    void Advance() {
        SkipBlanks();
        // The token is reset each time so that the text and integer of the previous token never
        // carry over.
        token_ = Token{};
        token_.line = line_;
        // At the end of input, token_ stays of kind End.
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (IsIdentStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.')) ++pos_;
            token_.kind = Token::Kind::Identifier;
            token_.text = text_.substr(start, pos_ - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
            ReadNumber();
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if (c == ':' || c == '=' || c == '[' || c == ']' || c == ',' || c == '+') {
            token_.kind = Token::Kind::Symbol;
            token_.text = std::string(1, c);
            ++pos_;
        } else {
            Fail("Unexpected character '" + std::string(1, c) + "'", line_);
        }
    }

    void ReadNumber() {
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (pos_ < text_.size() && text_[pos_] == '$') {
            base = 16;
            ++pos_;
        }
        unsigned long long value = 0;
        std::size_t digits = 0;
        while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            const char d = text_[pos_];
            // In decimal, the letters that isxdigit accepts end the loop, and the check after it
            // then rejects them as an invalid number.
            if (base == 10 && !std::isdigit(static_cast<unsigned char>(d))) break;
            // Example: $1F gives 1 * 16 + 15 = 31.
            const int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(v);
            if (value > static_cast<unsigned long long>(LLONG_MAX)) Fail("Number too large", line_);
            ++digits;
            ++pos_;
        }
        // A lone '-' or '$' has no digits. A letter or underscore right after the digits, as in
        // 12px, is rejected instead of starting a new token.
        if (digits == 0 || (pos_ < text_.size() && IsIdentChar(text_[pos_]))) Fail("Invalid number", line_);
        token_.kind = Token::Kind::Integer;
        // The loop's check leaves the value no greater than LLONG_MAX, so its negation stays
        // within long long.
        token_.integer = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    }

    // Quoted parts and #N codes, joined while adjacent.
    void ReadString() {
        token_.kind = Token::Kind::String;
        // Adjacent parts join into one token with no blanks between them. Example: 'ab'#10'cd'
        // gives ab, a line feed, then cd.
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted part must close on its own line; '+' between texts is the way to
                    // continue on the next line.
                    if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("Unterminated text", line_);
                    if (text_[pos_] == '\'') {
                        // A doubled quote stands for one quote and does not end the part.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            token_.text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    token_.text += text_[pos_++];
                }
            } else {
                ++pos_;
                unsigned long code = 0;
                std::size_t digits = 0;
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                    code = code * 10 + static_cast<unsigned long>(text_[pos_++] - '0');
                    // Checked after each digit, so a long run of digits fails before code can grow
                    // without limit.
                    if (code > 0x10FFFF) Fail("Character code out of range", line_);
                    ++digits;
                }
                if (digits == 0) Fail("'#' needs a character code", line_);
                // Surrogate code points have no UTF-8 encoding of their own, so they are rejected.
                if (code >= 0xD800 && code <= 0xDFFF) Fail("Character code out of range", line_);
                AppendUtf8(token_.text, code);
            }
        }
    }

    bool IsSymbol(const char *s) const { return token_.kind == Token::Kind::Symbol && token_.text == s; }
    bool IsKeyword(const char *s) const { return token_.kind == Token::Kind::Identifier && token_.text == s; }

    void Expect(const char *symbol, const std::string &what) {
        if (!IsSymbol(symbol)) Fail("Expected '" + std::string(symbol) + "' " + what + ", found " + Describe(token_));
        Advance();
    }

    std::string ExpectName(const std::string &what) {
        // A dotted identifier is refused here, since component and class names are single words.
        if (token_.kind != Token::Kind::Identifier || token_.text.find('.') != std::string::npos)
            Fail("Expected " + what + ", found " + Describe(token_));
        std::string name = token_.text;
        Advance();
        return name;
    }

    // --- structure ---

    void ReadObject(TComponent *enclosing) {
        if (!IsKeyword("object")) Fail("Expected 'object', found " + Describe(token_));
        const int line = token_.line;
        Advance();
        const std::string name = ExpectName("a component name");
        Expect(":", "after the component name");
        const std::string className = ExpectName("a class name");

        // The root object writes into root_ itself; only nested objects create anything.
        TComponent *component = &root_;
        if (!enclosing) {
            if (className != rootClassName())
                Fail("The resource is for a " + className + ", not a " + rootClassName(), line);
            root_.Name = AnsiString(name);
        } else {
            // Each nested component is created with root_ as its owner, so names are checked
            // against the root's own name and through FindComponent on the root, at any nesting
            // depth.
            if (root_.Name == AnsiString(name) || root_.FindComponent(AnsiString(name)))
                Fail("A component named " + name + " already exists", line);
            try {
                component = TComponentClasses::Create(AnsiString(className), &root_);
            } catch (const Exception &e) {
                // A creation error is raised again with the object's line in front.
                Fail(e.Message().str(), line);
            }
            component->Name = AnsiString(name);
            // The component is recorded before its properties are read, so that Loaded can reach
            // it once parsing ends.
            created_.push_back(component);
            // A non-control component is owned but not parented, while a control nested in a
            // non-control is an error.
            if (auto *control = dynamic_cast<TControl *>(component)) {
                auto *parent = dynamic_cast<TControl *>(enclosing);
                if (!parent)
                    Fail(name + " cannot be placed on " + enclosing->Name.str() + ", which is not a control", line);
                // The parent is set before any property is written, so Left and Top, which are
                // relative to the parent's client area, apply against that parent.
                control->SetParent(parent);
            }
        }

        // Properties and nested objects may come in any order and are handled as they come.
        while (!IsKeyword("end")) {
            if (token_.kind == Token::Kind::End) Fail("Missing 'end' of " + name);
            if (IsKeyword("object")) ReadObject(component);
            else ReadProperty(*component);
        }
        // Consumes the object's end.
        Advance();
    }

    std::string rootClassName() const { return rootClass_.str(); }

    void ReadProperty(TComponent &component) {
        const int line = token_.line;
        if (token_.kind != Token::Kind::Identifier) Fail("Expected a property name, found " + Describe(token_));
        const std::string property = token_.text;
        Advance();
        Expect("=", "after " + property);
        // A name such as OnClick, On followed by a capital letter, is an event; One or On alone is
        // an ordinary property.
        const bool isEvent = property.size() > 2 && property.compare(0, 2, "On") == 0 &&
                             std::isupper(static_cast<unsigned char>(property[2]));
        const TStoredValue value = ReadValue(property);
        std::any method;
        // An event given text or a number is not looked up and goes to WriteProperty as an
        // ordinary value.
        if (isEvent && value.kind == TStoredValue::Kind::Identifier) {
            // Handlers are looked up on the root only, whichever component the event belongs to.
            method = root_.MethodAddress(value.text);
            if (!method.has_value())
                Fail("Handler " + value.text.str() + " for " + component.Name.str() + "." + property +
                         " not found on " + root_.Name.str(),
                     line);
        }
        // The writer's own error, placed at the property's line.
        try {
            // Writers see each property in the order it is stored in the text.
            if (method.has_value()) component.WriteEvent(AnsiString(property), method);
            else component.WriteProperty(AnsiString(property), value);
        } catch (const Exception &e) {
            Fail(e.Message().str(), line);
        }
    }

    TStoredValue ReadValue(const std::string &property) {
        TStoredValue value;
        switch (token_.kind) {
            case Token::Kind::Integer:
                value = TStoredValue::Int(token_.integer);
                Advance();
                return value;
            case Token::Kind::Identifier:
                // end and object are keywords here, so a missing value in front of them is
                // reported instead of being read as an identifier.
                if (IsKeyword("end") || IsKeyword("object")) break;
                value = TStoredValue::Ident(AnsiString(token_.text));
                Advance();
                return value;
            case Token::Kind::String: {
                std::string text = token_.text;
                Advance();
                // '+' joins text tokens, so one text can run over several lines.
                while (IsSymbol("+")) {
                    Advance();
                    if (token_.kind != Token::Kind::String) Fail("Expected text after '+', found " + Describe(token_));
                    text += token_.text;
                    Advance();
                }
                return TStoredValue::Str(AnsiString(text));
            }
            case Token::Kind::Symbol:
                if (token_.text == "[") return ReadSet(property);
                break;
            case Token::Kind::End: break;
        }
        // Reached for the end of input, for a symbol other than '[', or for a keyword.
        Fail("Expected a value for " + property + ", found " + Describe(token_));
    }

    TStoredValue ReadSet(const std::string &property) {
        TStoredValue value;
        value.kind = TStoredValue::Kind::Set;
        Advance();
        // An empty set [] is valid and yields a Set with no items.
        if (IsSymbol("]")) {
            Advance();
            return value;
        }
        for (;;) {
            // Members must be plain names; they are kept in the order written, duplicates
            // included.
            value.items.push_back(AnsiString(ExpectName("a set member of " + property)));
            if (IsSymbol("]")) break;
            Expect(",", "between set members of " + property);
        }
        Advance();
        return value;
    }

    TComponent &root_;
    AnsiString rootClass_;
    // The text is referenced, not copied; the parser built in Read lives only within that one
    // statement, while the text it was given is still alive.
    const std::string &text_;
    AnsiString source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    Token token_;
    std::vector<TComponent *> created_;
};

}  // namespace

void TFormReader::Read(TComponent &root, const AnsiString &rootClassName, const AnsiString &text,
                       const AnsiString &source) {
    Parser(root, rootClassName, text.str(), source).ReadForm();
}
