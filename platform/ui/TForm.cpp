/*
 * Builds a top-level window whose background is a backing image canvas. The TFormWindow widget
 * calls back into the form to paint, to report closing and to report resizing, and both resizes
 * and the size setters grow the canvas. Changes to the canvas or to the colour schedule a repaint
 * through Invalidate. ReadResource registers the standard control classes, hands the resource text
 * to TFormReader, then chains keyboard focus by TabOrder. The window's callbacks capture this, so
 * the destructor detaches them before the form's members are destroyed.
 */
#include "TForm.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "ExceptionReporter.h"
#include "TFormReader.h"
#include "TFormWindow.h"
#include "TQtColor.h"
#include "TQtText.h"
#include "TStandardControls.h"

// Canvas is declared before window_ and canvas_, so it is built first; canvas_ then owns the same
// pointer, while Canvas is the public view of it.
TForm::TForm(TComponent *AOwner)
    : TControl(AOwner, new TFormWindow),
      // Grows with the client area, at the screen's density.
      Canvas(new TImageCanvas(1, 1, Widget()->devicePixelRatioF())),
      window_(static_cast<TFormWindow *>(Widget())),
      canvas_(Canvas) {
    window_->Attach({[this](QPainter &painter, const QRect &area) { PaintBackground(painter, area); },
                     [this] { WindowClosed(); }, [this] { WindowResized(); }});
    // The canvas fills behind text with the form's colour; SetColor keeps the two in step.
    Canvas->BrushColor = color_;
    Canvas->OnChange = [this] { Invalidate(); };
    // A form shows its own font instead of following a parent's.
    SetParentFont(false);
}

TForm::~TForm() { window_->Detach(); }

void TForm::SetColor(TColor value) {
    color_ = value;
    Canvas->BrushColor = value;
    Invalidate();
}

void TForm::Show() { window_->show(); }

void TForm::Hide() { window_->hide(); }

void TForm::Close() { window_->close(); }

void TForm::Invalidate() { window_->update(); }

void TForm::FireEvent(const TNotifyEvent &event, const char *what) {
    // An empty event does nothing; otherwise Run gets the event's name so that an exception from
    // the handler can be reported under it.
    if (event) ExceptionReporter::Run([&] { event(this); }, what);
}

void TForm::AfterConstruction() { FireEvent(OnCreate, "OnCreate"); }

void TForm::BeforeDestruction() { FireEvent(OnDestroy, "OnDestroy"); }

void TForm::PaintBackground(QPainter &painter, const QRect &area) {
    // The area is filled with the form colour first, because the canvas image starts transparent
    // and the window is marked as painting opaquely.
    painter.fillRect(area, TQtColor::ToQColor(color_));
    const qreal ratio = Canvas->Image().devicePixelRatio();
    // The source rectangle is in image pixels: at a ratio of 2, a 10x10 area at (5,5) reads the
    // image's 20x20 block at (10,10).
    painter.drawImage(QRectF(area), Canvas->Image(),
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

void TForm::WindowClosed() {
    if (closed_) closed_();
}

void TForm::FontChanged() { *Canvas->Font = Font(); }

void TForm::WindowResized() {
    // Both sides are passed, since a resize can change both; GrowCanvas keeps the larger value of
    // each.
    GrowCanvas(Width(), Height());
    FireEvent(OnResize, "OnResize");
}

// Each side follows its own setter: a window Qt has not sized yet must not
// lend its default size to the other side.
void TForm::SetWidth(int value) {
    TControl::SetWidth(value);
    GrowCanvas(Width(), 0);
}

void TForm::SetHeight(int value) {
    TControl::SetHeight(value);
    GrowCanvas(0, Height());
}

// Never shrinks: what was drawn comes back when the window grows again.
void TForm::GrowCanvas(int width, int height) {
    // Example: a 300x200 canvas and a call with (250, 0) stay 300x200, and SetSize then returns
    // without copying.
    Canvas->SetSize(std::max(width, Canvas->Width()), std::max(height, Canvas->Height()));
}

void TForm::WriteProperty(const AnsiString &name, const TStoredValue &value) {
    const std::string &n = name.str();
    if (n == "ClientWidth") {
        SetClientWidth(static_cast<int>(value.AsInteger(name)));
    } else if (n == "ClientHeight") {
        SetClientHeight(static_cast<int>(value.AsInteger(name)));
    } else if (n == "Color") {
        TColor color = 0;
        // An integer is taken as the colour as stored; otherwise the identifier must be a name
        // that ColorFromIdent accepts.
        if (value.kind == TStoredValue::Kind::Integer) color = static_cast<TColor>(value.integer);
        else if (!ColorFromIdent(value.AsIdentifier(name).c_str(), color))
            throw Exception("Invalid property value " + value.text + " for Color");
        SetColor(color);
    } else if (n == "Caption") {
        TControl::WriteProperty(name, value);
        // The base stores the caption first, so the title reads the stored value.
        window_->setWindowTitle(TQtText::ToQString(Caption()));
    } else {
        TControl::WriteProperty(name, value);
    }
}

void TForm::WriteEvent(const AnsiString &name, const std::any &method) {
    if (name == "OnCreate") OnCreate = EventFromMethod<TNotifyEvent>(name, method);
    else if (name == "OnDestroy") OnDestroy = EventFromMethod<TNotifyEvent>(name, method);
    else if (name == "OnResize") OnResize = EventFromMethod<TNotifyEvent>(name, method);
    else TControl::WriteEvent(name, method);
}

void TForm::ReadResource(const char *path) {
    // Registration comes first so that the reader can create the standard controls by class name.
    TStandardControls::Register();
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) throw Exception(AnsiString("Resource ") + path + " not found");
    const QByteArray bytes = file.readAll();
    // The bytes are passed with their length, so the text does not need a terminating zero byte.
    TFormReader::Read(*this, ClassName(), AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size())), path);
    ApplyTabOrder();
}

void TForm::ApplyTabOrder() {
    // Only the form's direct children are chained; a negative TabOrder, the default -1, leaves a
    // control out of the chain.
    std::vector<TControl *> ordered;
    for (TControl *control : Controls())
        if (control->TabOrder() >= 0) ordered.push_back(control);
    // stable_sort keeps equal TabOrders in their Controls order. Example: TabOrders 2, 0, -1, 1
    // give the chain 0, 1, 2.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](TControl *a, TControl *b) { return a->TabOrder() < b->TabOrder(); });
    // Each call links one pair, so n ordered controls take n-1 calls.
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->Widget(), ordered[i]->Widget());
}
