/*
 * Wraps one Qt widget per control and mirrors geometry, caption, visibility and font onto it.
 * Parent and child links live in parent_ and controls_, which SetParent and the destructor keep
 * matching. A control with parentFont_ set shows its parent's font, resolved up the chain, and
 * ApplyFont pushes a change down to each child that inherits. WriteProperty and WriteFontProperty
 * turn stored name and value pairs into calls to these setters and pass unknown names to
 * TComponent.
 */
#include "TControl.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "TQtColor.h"
#include "TQtFont.h"

// The control owns widget and deletes it in its destructor.
TControl::TControl(TComponent *AOwner, QWidget *widget) : TComponent(AOwner), widget_(widget) {}

TControl::~TControl() {
    // Controls are destroyed by their owner, which may be after the parent:
    // neither may reach the other once one is gone.
    for (TControl *child : controls_) child->parent_ = nullptr;
    if (parent_) {
        auto &siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete widget_.data();  // takes the child widgets with it
}

// Each getter reports 0 when there is no widget.
int TControl::Left() const { return widget_ ? widget_->x() : 0; }
int TControl::Top() const { return widget_ ? widget_->y() : 0; }
int TControl::Width() const { return widget_ ? widget_->width() : 0; }
int TControl::Height() const { return widget_ ? widget_->height() : 0; }

void TControl::SetLeft(int value) {
    if (widget_) widget_->move(value, Top());
}

void TControl::SetTop(int value) {
    if (widget_) widget_->move(Left(), value);
}

void TControl::SetWidth(int value) {
    if (widget_) widget_->resize(value, Height());
}

void TControl::SetHeight(int value) {
    if (widget_) widget_->resize(Width(), value);
}

// Each setter reads the other coordinate back from the widget, so SetBounds(10, 20, 100, 30) moves
// to (10, old top), then to (10, 20), then resizes to (100, old height), then to (100, 30).
void TControl::SetBounds(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

void TControl::SetCaption(const AnsiString &value) {
    caption_ = value;
    CaptionChanged();
}

// With parentFont_ set, the parent's Font is used, which may itself come from its own parent; a
// control without a parent falls back to font_.
const TFont &TControl::Font() const { return parentFont_ && parent_ ? parent_->Font() : font_; }

// An explicit font ends inheritance from the parent.
void TControl::SetFont(const TFont &value) {
    font_ = value;
    parentFont_ = false;
    ApplyFont();
}

void TControl::SetParentFont(bool value) {
    if (!value && parentFont_) font_ = Font();  // keep showing what it shows now
    parentFont_ = value;
    ApplyFont();
}

// Sets the Qt font and the three text colour roles to the font colour, then recurses only into
// children that inherit, so a child with its own font stops the spread below it.
void TControl::ApplyFont() {
    if (widget_) {
        const TFont &font = Font();
        widget_->setFont(TQtFont::ToQFont(font));
        QPalette palette = widget_->palette();
        const QColor color = TQtColor::ToQColor(font.Color);
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) palette.setColor(role, color);
        widget_->setPalette(palette);
    }
    FontChanged();
    for (TControl *child : controls_)
        if (child->parentFont_) child->ApplyFont();
}

void TControl::SetParent(TControl *value) {
    // The same parent again changes no list and reapplies no font.
    if (value == parent_) return;
    if (parent_) {
        auto &siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = value;
    if (parent_) parent_->controls_.push_back(this);
    if (widget_) {
        widget_->setParent(parent_ ? parent_->Widget() : nullptr);
        // A widget given a parent is hidden until told otherwise.
        widget_->setVisible(visible_);
    }
    // An inherited font may differ under the new parent.
    ApplyFont();
}

void TControl::SetVisible(bool value) {
    visible_ = value;
    // Without a parent, showing is only recorded; SetParent applies visible_ once the widget has a
    // parent.
    if (widget_ && (parent_ || !value)) widget_->setVisible(value);
}

// Returns false for a Font.* name it does not know; a known name with a bad value throws.
bool TControl::WriteFontProperty(TFont &font, const AnsiString &name, const TStoredValue &value) {
    const std::string &n = name.str();
    if (n == "Font.Name") {
        font.Name = value.AsString(name);
    } else if (n == "Font.Height") {
        font.Height = static_cast<int>(value.AsInteger(name));
    } else if (n == "Font.Color") {
        // An integer colour is taken as it is; an identifier must be one ColorFromIdent knows.
        if (value.kind == TStoredValue::Kind::Integer) {
            font.Color = static_cast<TColor>(value.integer);
        } else if (!ColorFromIdent(value.AsIdentifier(name).c_str(), font.Color)) {
            throw Exception("Invalid property value " + value.text + " for " + name);
        }
    } else if (n == "Font.Charset") {
        if (value.kind == TStoredValue::Kind::Integer) {
            font.Charset = static_cast<int>(value.integer);
        } else {
            const AnsiString &id = value.AsIdentifier(name);
            // Only these three charset identifiers are accepted.
            if (id == "ANSI_CHARSET") font.Charset = ANSI_CHARSET;
            else if (id == "DEFAULT_CHARSET") font.Charset = DEFAULT_CHARSET;
            else if (id == "CHINESEBIG5_CHARSET") font.Charset = CHINESEBIG5_CHARSET;
            else throw Exception("Invalid property value " + id + " for " + name);
        }
    } else if (n == "Font.Style") {
        if (value.kind != TStoredValue::Kind::Set) throw Exception("Property " + name + " needs a set");
        // The set replaces the style, so an empty set clears both bold and italic.
        font.Bold = font.Italic = false;
        for (const AnsiString &item : value.items) {
            if (item == "fsBold") font.Bold = true;
            else if (item == "fsItalic") font.Italic = true;
            else throw Exception("Invalid property value " + item + " for " + name);
        }
    } else {
        return false;
    }
    return true;
}

void TControl::WriteProperty(const AnsiString &name, const TStoredValue &value) {
    const std::string &n = name.str();
    auto number = [&] { return static_cast<int>(value.AsInteger(name)); };
    // Only the identifiers True and False are accepted.
    auto boolean = [&] {
        const AnsiString &id = value.AsIdentifier(name);
        if (id == "True") return true;
        if (id == "False") return false;
        throw Exception("Invalid property value " + id + " for " + name);
    };
    if (n == "Left") SetLeft(number());
    else if (n == "Top") SetTop(number());
    else if (n == "Width") SetWidth(number());
    else if (n == "Height") SetHeight(number());
    else if (n == "Caption") SetCaption(value.AsString(name));
    else if (n == "Visible") SetVisible(boolean());
    else if (n == "TabOrder") SetTabOrder(number());
    else if (n == "ParentFont") SetParentFont(boolean());
    else if (n.rfind("Font.", 0) == 0) {
        // Starts from the font shown now, inherited or not; SetFont then stores it as the
        // control's own, so a Font.* write ends ParentFont.
        TFont font = Font();
        if (!WriteFontProperty(font, name, value)) TComponent::WriteProperty(name, value);
        SetFont(font);
    } else {
        TComponent::WriteProperty(name, value);
    }
}
