#include "PartIdRule.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("PartIdRule", text); }

// The bidirectional marks, embeddings, overrides and isolates: invisible,
// they would show an ID reversed or its neighbours moved on a report.
bool Bidirectional(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

bool Control(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           Bidirectional(c);
}
}  // namespace

QString PartIdRule::Checked(const QString &typed, QString &why, Of of) {
    why.clear();
    QString id = typed;
    // The Enter a scanner sends after the code.
    while (id.endsWith('\n') || id.endsWith('\r')) id.chop(1);
    id = id.trimmed();
    for (const QChar c : id) {
        if (c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            why = of == Of::Part ? Tr("A part ID is one line: the line break in it is not taken.")
                                 : Tr("An operator ID is one line: the line break in it is not taken.");
            return {};
        }
        if (Control(c)) {
            why = (of == Of::Part ? Tr("A part ID takes no control characters (U+%1).")
                                  : Tr("An operator ID takes no control characters (U+%1)."))
                      .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0'));
            return {};
        }
    }
    return id;
}
