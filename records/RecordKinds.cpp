#include "RecordKinds.h"

namespace RecordKinds {

const std::vector<const RecordKind *> &All() {
    // Stages before the parts that fall into them, the changes before the
    // parts they bear on, readings last (the most).
    static const std::vector<const RecordKind *> all = {&kStages, &kStageLimits, &kChanges, &kParts, &kReadings};
    return all;
}

}  // namespace RecordKinds
