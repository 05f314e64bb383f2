// Tests never fetch the release catalogue: the more-apps catalogue address is pointed at a
// local server that serves an empty catalogue, so scenes that download it (the main menu's
// panel and card, the play scene's rectangle) stay on this machine and write no error lines.
// Every test starts with that address, and every engine teardown puts it back after forgetting
// an override; a test that wants another catalogue sets its own.
#include <gtest/gtest.h>

#include <string>

#include "crosspromo/CatalogueUrl.h"
#include "platform/engine/static_ref.h"
#include "support/LocalHttpServer.h"

namespace {

const std::string& LocalUrl() {
    static LocalHttpServer server;
    static const std::string url = [] {
        server.serve("/catalogue.json", {.body = R"({"Version":0,"AppsList-Android":[]})"});
        // The address's own reset is registered by its first use; this one runs after it.
        (void)CatalogueUrl();
        wp::on_reset_statics([] { SetCatalogueUrlOverride(LocalUrl()); });
        return server.url("/catalogue.json");
    }();
    return url;
}

class LocalCatalogue : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        SetCatalogueUrlOverride(LocalUrl());
    }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LocalCatalogue);
    return true;
}();

}  // namespace
