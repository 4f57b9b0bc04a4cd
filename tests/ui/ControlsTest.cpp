/*
 * Tests the control wrappers against the Qt widgets behind them. Each test gets a fresh form with
 * a 400 by 300 client area and a font Height of -13. Make creates a control owned by that form and
 * placed on it. The tests cover label auto-sizing and transparency, ParentFont following the form
 * until a control gets its own font, and button clicks. They also cover edit text and read-only
 * state set through WriteProperty, the status line docked along the bottom, escaping of control
 * and bidirectional characters, form placement and colour, and deleting a control before its form.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TQtColor.h"
#include "TStatusLine.h"

namespace {

class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        TFont font;
        // A negative Height is a pixel size here: the ParentFont test shows a Height of -17 giving
        // a Qt pixelSize of 17.
        font.Height = -13;
        form->SetFont(font);
    }
    // Controls made with Make are owned by the form, so this delete takes them along.
    void TearDown() override { delete form; }

    template <class T>
    T *Make() {
        // The form as owner lets TearDown's delete take the control along; as parent, the form
        // lists the control in Controls and passes its font down.
        auto *control = new T(form);
        control->SetParent(form);
        return control;
    }

    TForm *form = nullptr;
};

TEST_F(ControlsTest, LabelSizesItselfToItsText) {
    auto *label = Make<TLabel>();
    label->SetBounds(10, 20, 100, 25);
    label->SetCaption("Average:");
    TFont font = label->Font();
    font.Height = -20;
    label->SetFont(font);
    // The metrics come from the widget's actual font after SetFont, so the expected size is what
    // Qt measures for the same text.
    const QFontMetrics metrics(label->Widget()->font());
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("Average:"));
    EXPECT_EQ(label->Height(), metrics.height());
    EXPECT_EQ(label->Left(), 10);
    EXPECT_EQ(label->Top(), 20);
    const int before = label->Width();
    label->SetCaption("Average: and more");
    EXPECT_GT(label->Width(), before);

    // With AutoSize off, the width set last stays even for a shorter caption.
    label->SetAutoSize(false);
    label->SetWidth(100);
    label->SetCaption("x");
    EXPECT_EQ(label->Width(), 100);
}

TEST_F(ControlsTest, LabelIsTransparentOverTheFormsDrawings) {
    auto *label = Make<TLabel>();
    // With autoFillBackground false, Qt paints no background for the label, so what the form drew
    // shows through.
    EXPECT_FALSE(label->Widget()->autoFillBackground());
}

TEST_F(ControlsTest, ParentFontFollowsTheFormUntilTheControlHasItsOwn) {
    auto *button = Make<TButton>();
    auto *label = Make<TLabel>();
    TFont own = label->Font();
    own.Height = -20;
    own.Color = clNavy;
    // A font of its own turns ParentFont off for the label, so later form font changes pass it by.
    label->SetFont(own);
    EXPECT_TRUE(button->ParentFont());
    EXPECT_FALSE(label->ParentFont());

    TFont bigger = form->Font();
    bigger.Height = -17;
    form->SetFont(bigger);
    EXPECT_EQ(button->Font().Height, -17);
    EXPECT_EQ(button->Widget()->font().pixelSize(), 17);
    EXPECT_EQ(label->Font().Height, -20);
    EXPECT_EQ(label->Widget()->font().pixelSize(), 20);
    // The label's own Color, clNavy, reaches the widget as the palette's text colour.
    EXPECT_EQ(label->Widget()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(ControlsTest, ButtonClickRunsOnClickWithTheButtonAsSender) {
    auto *button = Make<TButton>();
    button->SetCaption("Button1");
    TObject *sender = nullptr;
    button->OnClick = [&sender](TObject *s) { sender = s; };
    button->Button()->click();
    EXPECT_EQ(sender, button);
    EXPECT_EQ(button->Button()->text(), "Button1");
}

TEST_F(ControlsTest, EditShowsItsTextAndCanBeReadOnly) {
    auto *edit = Make<TEdit>();
    // WriteProperty takes values typed as they are stored in form data: Str for text, Ident for
    // names such as True.
    edit->WriteProperty("Text", TStoredValue::Str("Edit1"));
    edit->WriteProperty("ReadOnly", TStoredValue::Ident("True"));
    EXPECT_EQ(edit->Text(), AnsiString("Edit1"));
    EXPECT_TRUE(edit->LineEdit()->isReadOnly());
    edit->SetText("0.0093000000000053");
    // A cursor at 0 keeps the start of a text longer than the field in view.
    EXPECT_EQ(edit->LineEdit()->cursorPosition(), 0) << "a long value shows its start";
}

TEST_F(ControlsTest, StatusLineSpansTheBottomOfTheClientArea) {
    auto *status = Make<TStatusLine>();
    // Dock sizes the status line against the form's 400 by 300 client area: left at 0, width 400,
    // bottom edge at 300.
    status->Dock();
    status->SetText("ready", "");
    EXPECT_EQ(status->Left(), 0);
    EXPECT_EQ(status->Width(), 400);
    EXPECT_EQ(status->Top() + status->Height(), 300);
    // At least one line of the widget's font tall, so the text is not clipped.
    EXPECT_GE(status->Height(), QFontMetrics(status->Widget()->font()).height());
    EXPECT_EQ(status->Label()->text(), "ready");
    EXPECT_EQ(status->Label()->geometry(), QRect(0, 0, 400, status->Height()));
}

// Control and bidirectional characters are shown as escapes, never obeyed;
// every other character stays.
TEST(StatusLineEscapes, ControlAndBidirectionalCharactersAreShownEscaped) {
    const std::pair<QString, QString> cases[] = {
        {QString::fromUtf8("ID\u202Eevil"), QString::fromUtf8("ID\\u202Eevil")},
        {QString::fromUtf16(u"a\u202Ab\u202Bc\u202Cd\u202De"),
         QString::fromUtf16(u"a\\u202Ab\\u202Bc\\u202Cd\\u202De")},
        {QString::fromUtf16(u"\u2066x\u2067y\u2068z\u2069"), QString::fromUtf16(u"\\u2066x\\u2067y\\u2068z\\u2069")},
        {QString::fromUtf16(u"\u200Eltr\u200Frtl\u061C"), QString::fromUtf16(u"\\u200Eltr\\u200Frtl\\u061C")},
        {QString::fromUtf16(u"/dev/tty\nUSB\x1B"
                            "0\r\t"),
         QString::fromUtf16(u"/dev/tty\\nUSB\\x1B0\\r\\t")},
        {QString::fromUtf16(u"del\x7F c1\u0085"), QString::fromUtf16(u"del\\x7F c1\\x85")},
        {QString::fromUtf8("真圓度 14.9250 · ü"), QString::fromUtf8("真圓度 14.9250 · ü")},
    };
    for (const auto &[given, shown] : cases) EXPECT_EQ(TStatusLine::Escaped(given), shown) << given.toStdString();
}

TEST_F(ControlsTest, FormPlacesTheWindowAndSizesTheClientArea) {
    form->SetLeft(40);
    form->SetTop(20);
    EXPECT_EQ(form->Left(), 40);
    EXPECT_EQ(form->Top(), 20);
    EXPECT_EQ(form->Widget()->size(), QSize(400, 300));
    // The canvas image has the client area's size.
    EXPECT_EQ(form->Canvas->Image().size(), QSize(400, 300));
    form->WriteProperty("Color", TStoredValue::Ident("clSilver"));
    EXPECT_EQ(form->Color(), clSilver);
    // Setting Color through WriteProperty also sets the canvas brush colour.
    EXPECT_EQ(form->Canvas->BrushColor, clSilver);
    // An unknown colour name raises Exception.
    EXPECT_THROW(form->WriteProperty("Color", TStoredValue::Ident("clPlaid")), Exception);
}

TEST_F(ControlsTest, DestroyingControlsBeforeOrAfterTheirParentIsSafe) {
    auto *label = Make<TLabel>();
    auto *button = Make<TButton>();
    delete label;  // before the form
    // Deleting the label removes it from the form's Controls, leaving only the button.
    EXPECT_EQ(form->Controls().size(), 1u);
    EXPECT_EQ(form->Controls()[0], button);
    // The button goes with the form in TearDown, after the form's widget.
}

}  // namespace
