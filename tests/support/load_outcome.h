// What loading an archive ended in, compared by the error's class and
// number as well as by its text: a right text from the wrong kind of error
// would reach callers that tell errors apart by kind.
#pragma once

#include "archive/AbExcept.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace orvik::test {

struct TLoadOutcome {
    std::type_index kind = typeid(void);  // void: the load succeeded
    int32_t number = 0;                   // the archive error's number, 0 for the others
    std::u16string message;

    bool operator==(const TLoadOutcome&) const = default;
};

void PrintTo(const TLoadOutcome& outcome, std::ostream* out);

// Runs `load` and returns the error it ended in, or success.
TLoadOutcome OutcomeOf(const std::function<void()>& load);

// The outcomes of a sound load and of the load errors the tests expect.
TLoadOutcome Loaded();
TLoadOutcome NotAZipFile();
TLoadOutcome StreamReadError();
TLoadOutcome PartNotFound();

}  // namespace orvik::test
