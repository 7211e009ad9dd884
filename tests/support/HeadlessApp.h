// A live application on the headless backend for one test. User() is the
// backend seen as the user: clicks, Enter, close box, time, dialog answers.
#pragma once

#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

#include <memory>

namespace orvik::test {

class THeadlessApp {
public:
    THeadlessApp() {
        auto backend = std::make_unique<headless::THeadlessBackend>();
        user_ = backend.get();
        app_ = std::make_unique<TApplication>(std::move(backend));
    }
    TApplication& App() { return *app_; }
    headless::THeadlessBackend& User() { return *user_; }

private:
    headless::THeadlessBackend* user_;
    std::unique_ptr<TApplication> app_;
};

}  // namespace orvik::test
