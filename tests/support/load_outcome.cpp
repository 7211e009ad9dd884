/*
 * Turns an archive load into a value that tests can compare. OutcomeOf runs the load and records
 * the thrown error's class, number and message, and the named helpers build the outcomes tests
 * expect.
 */
#include "tests/support/load_outcome.h"

#include "platform/Text.h"

namespace orvik::test {

void PrintTo(const TLoadOutcome& outcome, std::ostream* out) {
    *out << outcome.kind.name() << " #" << outcome.number << " \"" << ToUtf8(outcome.message) << '"';
}

TLoadOutcome OutcomeOf(const std::function<void()>& load) {
    try {
        load();
        return Loaded();
    } catch (const EAbException& error) {
        return {typeid(error), error.ErrorNumber, error.Message()};
    } catch (const Exception& error) {
        return {typeid(error), 0, error.Message()};
    }
}

TLoadOutcome Loaded() { return {}; }

TLoadOutcome NotAZipFile() { return {typeid(EAbZipInvalid), AbErrZipInvalid, u"Invalid file - not a PKZip file"}; }

TLoadOutcome StreamReadError() { return {typeid(EReadError), 0, u"Stream read error"}; }

TLoadOutcome PartNotFound() { return {typeid(EAbFileNotFound), AbFileNotFound, u"File not found"}; }

}  // namespace orvik::test
