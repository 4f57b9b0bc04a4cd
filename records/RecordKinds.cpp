#include "RecordKinds.h"

namespace RecordKinds {

const std::vector<const RecordKind *> &All() {
    // Stages before the parts that fall into them, the changes before the
    // parts they bear on, readings (the most), then the gauge studies, whose
    // measurements are parts and readings too.
    static const std::vector<const RecordKind *> all = {&kStages, &kStageLimits, &kChanges,
                                                        &kParts,  &kReadings,    &kStudies};
    return all;
}

}  // namespace RecordKinds
