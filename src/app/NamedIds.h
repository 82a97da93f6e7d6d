// The program's named-id table: the id each named control of the layouts gets, whatever the
// layout says (29 entries, sorted by name as the toolkit wants them).
#pragma once

#include "toolkit/NamedId.h"

#include <vector>

namespace qv7 {

// Built once; valid for the life of the process.
const std::vector<SNamedIdRecord>& ProgramNamedIds();

}  // namespace qv7
