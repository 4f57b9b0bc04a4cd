/*
 * Turns rows into one characteristic's analysis. Type 1 rows become ordered values for Type1Study,
 * other types a balanced table for GrrStudy, and a study's own file is split into two such
 * analyses.
 */
#include "StudyAnalysis.h"

#include "StudyDesign.h"

bool StudyAnalysis::Compute(int type, const std::vector<StudyRow> &rows, std::optional<long double> reference,
                            std::optional<long double> tolerance, std::optional<long double> step, long double alpha,
                            StudyAnalysis &analysis, StudyProblem &problem) {
    if (type == 1) {
        Type1Study::Setup setup;
        if (!StudyDesign::Type1Values(rows, setup.values, problem)) return false;
        // Both callers shown check that a type 1 study has a reference and a tolerance before
        // reaching this point.
        setup.reference = *reference;
        setup.tolerance = *tolerance;
        setup.step = step;
        analysis.values = setup.values;
        analysis.type1 = Type1Study::Compute(setup);
        return true;
    }
    if (!StudyDesign::Crossed(rows, type, analysis.table, problem)) return false;
    analysis.grr = GrrStudy::Compute(analysis.table, alpha, tolerance);
    return true;
}

bool StudyAnalysis::Compute(const StudyFile::Study &study, Both &both, StudyProblem &problem) {
    const StudyFile::Setup &s = study.setup;
    // Type 1 needs the references and positive tolerances of both characteristics, checked before
    // either analysis starts.
    if (s.type == 1 && !(s.referenceDiameter && s.referenceRoundness && s.toleranceDiameter && s.toleranceRoundness &&
                         *s.toleranceDiameter > 0 && *s.toleranceRoundness > 0)) {
        problem = {
            s.line,
            {QT_TRANSLATE_NOOP("GaugeStudy", "a type 1 study's set-up needs both references and both tolerances"), {}}};
        return false;
    }
    std::vector<StudyRow> diameters, roundness;
    for (const StudyFile::Trial &t : study.trials) {
        diameters.push_back(t.diameter);
        roundness.push_back(t.roundness);
    }
    // The diameter is worked first. If it fails, the roundness is not computed and the problem
    // reported is the diameter's.
    return Compute(s.type, diameters, s.referenceDiameter, s.toleranceDiameter, StudyFile::kDiameterStep, s.alpha,
                   both.diameter, problem) &&
           Compute(s.type, roundness, s.referenceRoundness, s.toleranceRoundness, StudyFile::kRoundnessStep, s.alpha,
                   both.roundness, problem);
}
