/*
 * Reads the whole file named in the request into memory, then takes one of two paths depending on
 * whether StudyFile recognizes the text as a study's own file. A study's own file yields two
 * analyses, mean diameter and roundness. They are written either as one JSON object or as two
 * blocks of words under a heading. A plain CSV yields one analysis of the type given in the
 * request. Every failure goes through refuse, which writes the file, the line when known and the
 * translated reason to err, and returns 2; success returns 0.
 */
#include "GaugeStudyCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "PlainStudyFile.h"
#include "StudyAnalysis.h"
#include "StudyFile.h"
#include "StudyJson.h"
#include "StudyWords.h"

namespace {

// Turns a note's untranslated text and its %1, %2 arguments into the user's words, using the same
// translate function the command was given.
std::string Say(const ProcessNote &note, const StudyTranslate &translate) {
    return StudyWords::Text(note.text, note.args, translate);
}

using Outcome = StudyAnalysis;

// Writes whichever result the analysis holds: the type 1 figures when present, otherwise the GR&R,
// which a successful StudyAnalysis::Compute sets whenever there is no type 1 result.
void Json(std::ostream &out, const Outcome &o) {
    if (o.type1) StudyJson::Write(out, *o.type1);
    else StudyJson::Write(out, *o.grr);
}

}  // namespace

int GaugeStudyCommand(const GaugeStudyRequest &request, std::ostream &out, std::ostream &err,
                      const StudyTranslate &translate) {
    // Shorthand for texts this command writes itself; args fill %1, %2 in order.
    auto w = [&translate](const char *text, std::vector<std::string> args = {}) {
        return StudyWords::Text(text, std::move(args), translate);
    };
    // A problem line of 0 means the problem belongs to the whole file, so the ':line' part is left
    // out, e.g. 'roundness: a.csv: the file is empty' against 'roundness: a.csv:7: ...'.
    auto refuse = [&](const StudyProblem &problem) {
        err << "roundness: " << request.file;
        if (problem.line) err << ':' << problem.line;
        err << ": " << Say(problem.reason, translate) << '\n';
        return 2;
    };
    std::ifstream in(request.file, std::ios::binary);
    std::ostringstream content;
    // Copying an empty file inserts no characters, which fails the string stream while the file
    // stream stays good. peek then finds the end of file, and the file is reported as empty rather
    // than unreadable.
    if (!in || !(content << in.rdbuf())) {
        if (in && in.peek() == std::char_traits<char>::eof())
            return refuse({0, {QT_TRANSLATE_NOOP("GaugeStudy", "the file is empty"), {}}});
        return refuse({0, {QT_TRANSLATE_NOOP("GaugeStudy", "cannot be read: %1"), {std::strerror(errno)}}});
    }
    const std::string text = content.str();
    StudyProblem problem;

    if (StudyFile::IsStudyFile(text)) {
        if (request.type)
            return refuse({0,
                           {QT_TRANSLATE_NOOP("GaugeStudy",
                                              "a study's own file names its type and tolerances: --type, "
                                              "--tolerance, --reference and --resolution are for a plain CSV"),
                            {}}});
        StudyFile::Study study;
        if (!StudyFile::Read(text, study, problem)) return refuse(problem);
        const StudyFile::Setup &s = study.setup;
        StudyAnalysis::Both both;
        if (!StudyAnalysis::Compute(study, both, problem)) return refuse(problem);
        const Outcome &diameter = both.diameter, &round = both.roundness;
        if (request.json) {
            // The study number and the type are written unquoted, as numbers.
            out << "{\"study\": " << s.study << ", \"type\": " << s.type << ", \"diameter\": ";
            Json(out, diameter);
            out << ", \"roundness\": ";
            Json(out, round);
            out << "}\n";
            return 0;
        }
        out << w(QT_TRANSLATE_NOOP("GaugeStudy", "Gauge study %1 (type %2) of %3, set up %4"),
                 {std::to_string(s.study), std::to_string(s.type), request.file, s.time})
            << '\n';
        out << '\n' << w(QT_TRANSLATE_NOOP("GaugeStudy", "Mean diameter (mm)")) << '\n';
        StudyWords::Say(out, diameter, translate);
        out << '\n' << w(QT_TRANSLATE_NOOP("GaugeStudy", "Roundness (mm)")) << '\n';
        StudyWords::Say(out, round, translate);
        return 0;
    }

    // A plain CSV carries no set-up of its own. The type, and for type 1 also the reference and
    // the tolerance, must come from the request before any row is read.
    if (!request.type)
        return refuse(
            {0,
             {QT_TRANSLATE_NOOP("GaugeStudy", "a plain CSV (part,operator,trial,value) needs --type 1, 2 or 3"), {}}});
    if (*request.type == 1 && (!request.tolerance || !request.reference))
        return refuse({0, {QT_TRANSLATE_NOOP("GaugeStudy", "a type 1 study needs --tolerance and --reference"), {}}});
    std::vector<StudyRow> rows;
    if (!PlainStudyFile::Read(text, rows, problem)) return refuse(problem);
    Outcome outcome;
    // For type 1 StudyAnalysis dereferences the reference and the tolerance, which the check above
    // guarantees are present.
    if (!StudyAnalysis::Compute(*request.type, rows, request.reference, request.tolerance, request.resolution,
                                request.alpha, outcome, problem))
        return refuse(problem);
    if (request.json) {
        Json(out, outcome);
        out << '\n';
        return 0;
    }
    out << w(QT_TRANSLATE_NOOP("GaugeStudy", "Gauge study (type %1) of %2"),
             {std::to_string(*request.type), request.file})
        << '\n';
    StudyWords::Say(out, outcome, translate);
    return 0;
}
