#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "TComponent.h"
#include "TFont.h"

// A visible component over a Qt widget. Position and size are in pixels
// relative to the parent's client area. A control with ParentFont shows its
// parent's font and follows it when it changes; writing any part of its own
// font clears ParentFont, as a form resource expects.
class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    virtual void SetWidth(int value);
    virtual void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);

    const AnsiString &Caption() const { return caption_; }
    void SetCaption(const AnsiString &value);

    // The font the control shows: its own, or its parent's with ParentFont.
    const TFont &Font() const;
    void SetFont(const TFont &value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    TControl *Parent() const { return parent_; }
    void SetParent(TControl *value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }
    const std::vector<TControl *> &Controls() const { return controls_; }

    QWidget *Widget() const { return widget_; }

    void WriteProperty(const AnsiString &name, const TStoredValue &value) override;

protected:
    // Takes ownership of the widget.
    TControl(TComponent *AOwner, QWidget *widget);

    virtual void CaptionChanged() {}
    // The font the control shows has changed; the widget has it already.
    virtual void FontChanged() {}
    // Writes one of Font.Name, Font.Height, ... into font; false when the
    // name is not a font property.
    static bool WriteFontProperty(TFont &font, const AnsiString &name, const TStoredValue &value);

private:
    void ApplyFont();

    QPointer<QWidget> widget_;
    TControl *parent_ = nullptr;
    std::vector<TControl *> controls_;
    AnsiString caption_;
    TFont font_;
    bool parentFont_ = true;
    bool visible_ = true;
    int tabOrder_ = -1;
};
