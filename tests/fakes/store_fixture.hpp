#pragma once
#include <memory>

#include "fakes/fake_store_client.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/global.hpp"
#include "game/core/steam_global.hpp"

namespace game::fakes {

// Services of a store build whose store client is a FakeStoreClient (owned by the store service).
class StoreBuildTest : public ServicesTest {
protected:
    // Starts the store service over with a fresh fake configured by `setup`.
    template <class F>
    FakeStoreClient& start_store(F setup) {
        svc().global.steam_build = true;
        auto client = std::make_unique<FakeStoreClient>();
        FakeStoreClient* raw = client.get();
        setup(*raw);
        svc().steam_global.start(std::move(client));
        return *raw;
    }
    FakeStoreClient& start_store() {
        return start_store([](FakeStoreClient&) {});
    }
};

}  // namespace game::fakes
