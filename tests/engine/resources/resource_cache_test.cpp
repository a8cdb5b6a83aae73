/*
 * Reads files through the cache from a temporary resource folder and checks what is kept, what is
 * forgotten and how failures are told. Set-up points the global resource root at a folder made for
 * the test, and tear-down puts the old root back before deleting it. Tests write files under that
 * folder and ask for them by relative path.
 */
#include "engine/resources/resource_cache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/resource_root.hpp"

using namespace engine;

namespace {

struct ResourceCacheTest : ::testing::Test {
    std::filesystem::path dir;
    std::string old_root;
    ResourceCache cache;

    void SetUp() override {
        // The test's name is part of the folder name, so two tests of this fixture never write
        // into the same folder.
        dir = std::filesystem::temp_directory_path() /
              ("tolvane_res_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "translations");
        // The root is shared by the whole program, so it has to be saved before it is replaced, or
        // later tests would look in a deleted folder.
        old_root = resource_root();
        set_resource_root(dir.string());
    }
    void TearDown() override {
        set_resource_root(old_root);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& content) {
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // file before the caller reads it. Binary mode keeps line ends as given.
        std::ofstream(dir / rel, std::ios::binary) << content;
    }
};

}  // namespace

TEST_F(ResourceCacheTest, ReadsTextOnceAndKeepsIt) {
    write("translations/x.csv", "\xEF\xBB\xBFkeys,en\nHELLO,Hello\n");
    auto r = cache.text("translations/x.csv");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, "keys,en\nHELLO,Hello\n");  // byte order mark dropped
    // With the file gone, the next read can succeed only from the cache. After `forget` the cache
    // has to go to disk again, and so fails.
    std::filesystem::remove(dir / "translations/x.csv");
    auto again = cache.text("translations/x.csv");
    ASSERT_TRUE(again);
    EXPECT_EQ(again.shared(), r.shared());
    cache.forget("translations/x.csv");
    EXPECT_FALSE(cache.text("translations/x.csv"));
}

TEST_F(ResourceCacheTest, BytesKeepEveryByte) {
    // The explicit length of 5 is needed because a string built from the bare literal would end at
    // the zero byte.
    write("blob.bin", std::string("\xEF\xBB\xBF\0\x01", 5));
    auto r = cache.bytes("blob.bin");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (Bytes{0xEF, 0xBB, 0xBF, 0x00, 0x01}));
}

TEST_F(ResourceCacheTest, ErrorsNameTheFileAndTheProblem) {
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {"translations/missing.csv", "no such file"},
        {"../outside.txt", "leaves the resource folder"},
        {"/etc/hostname", "leaves the resource folder"},
        {"translations", "is a folder"},
        {"", "empty path"},
    };
    for (const auto& c : cases) {
        auto r = cache.text(c.path);
        ASSERT_FALSE(r) << c.path;
        // The path must appear in quotes, which also holds for the empty path, shown as a bare
        // pair of quotes.
        EXPECT_NE(r.error().find("'" + c.path + "'"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.problem), std::string::npos) << r.error();
        EXPECT_FALSE(cache.bytes(c.path)) << c.path;
    }
    EXPECT_EQ(cache.size(), 0u);
    // A failure is not remembered: the file is read once it exists.
    write("translations/missing.csv", "a");
    EXPECT_TRUE(cache.text("translations/missing.csv"));
}
