#pragma once

#include <QString>

#include "PartReport.h"

class PartLog;

// Fills a part's report from what the part log holds: its number, ID and
// times, its digits and the exact figures the records get from them.
class ReportBuilder {
public:
    // port: the device and its line settings as the status line shows them.
    static PartReport Build(const PartLog &log, const QString &port, const QString &version,
                            const QString &station = {});
};
