/*
 * Checks the file functions on real files in a temporary folder: writes that replace a file whole
 * or not at all, reads that refuse what they cannot finish, and removing and listing. An atomic
 * write goes to a temporary file, then through the before-rename hook, then over the target by a
 * rename. Setting that hook lets a test stop a write halfway. The hook is global, so it must not
 * outlive the test that sets it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/io/files.hpp"
#include "temp_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Leaves the hook as it found it, even when an assertion fails.
struct HookGuard {
    // A failed ASSERT returns from the test at once. Clearing the hook in a destructor covers that
    // path too, so later writes in the process do not run into it.
    ~HookGuard() { set_before_rename_hook(nullptr); }
};
}  // namespace

TEST(Files, AtomicWriteReplacesWholeContent) {
    TempFolder tmp;
    const fs::path file = tmp / "s";
    ASSERT_TRUE(write_atomic(file, std::string_view("a long first version\n")));
    ASSERT_TRUE(write_atomic(file, std::string_view("short\n")));
    EXPECT_EQ(*read_text(file), "short\n");  // nothing of the longer old content is left
    EXPECT_FALSE(file_exists(temporary_path(file)));
    // With process id 123 the temporary name is "s.123.tmp", so two processes writing the same
    // file do not share one. It sits in the target's own folder, which keeps the rename within one
    // file system.
    EXPECT_EQ(temporary_path(file), tmp / ("s." + std::to_string(::getpid()) + ".tmp"));

    // Zero, 10 and 13 are bytes that text handling would cut at or translate.
    const Bytes binary = {0, 1, 0, 255, 10, 13, 0};
    ASSERT_TRUE(write_atomic(tmp / "b", binary));
    EXPECT_EQ(*read_bytes(tmp / "b"), binary);
    ASSERT_TRUE(write_atomic(tmp / "empty", Bytes{}));
    EXPECT_TRUE(read_bytes(tmp / "empty")->empty());
}

TEST(Files, FailureBeforeRenameLeavesOldFileWhole) {
    TempFolder tmp;
    HookGuard guard;
    const fs::path file = tmp / "s";
    ASSERT_TRUE(write_atomic(file, std::string_view("{\"old\":1}\n")));

    fs::path seen;
    // The lambda refers to the local variable seen, one more reason why the hook has to be gone
    // when the test ends.
    set_before_rename_hook([&](const fs::path& temporary) -> Result<void> {
        seen = temporary;
        // The new content is complete in the temporary file at this point.
        EXPECT_EQ(*read_text(temporary), "{\"new\":2}\n");
        return make_error(ErrorCode::Io, "power cut");
    });
    auto r = write_atomic(file, std::string_view("{\"new\":2}\n"));
    ASSERT_FALSE(r);
    // The hook's own error reaches the caller of write_atomic unchanged.
    EXPECT_EQ(r.error().message, "power cut");
    EXPECT_EQ(seen, temporary_path(file));
    EXPECT_EQ(*read_text(file), "{\"old\":1}\n");
    EXPECT_FALSE(file_exists(temporary_path(file)));  // no half-written leftovers

    set_before_rename_hook(nullptr);
    // The same write goes through once the hook is gone, so the hook alone caused the failure.
    ASSERT_TRUE(write_atomic(file, std::string_view("{\"new\":2}\n")));
    EXPECT_EQ(*read_text(file), "{\"new\":2}\n");
}

TEST(Files, ErrorsNameTheFile) {
    TempFolder tmp;
    auto missing = read_bytes(tmp / "nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    EXPECT_NE(missing.error().message.find((tmp / "nothing").string()), std::string::npos);

    // Missing parent folders are not created, and the write fails with the target's path in its
    // message.
    auto no_folder = write_atomic(tmp / "no/such/folder/s", std::string_view("x"));
    ASSERT_FALSE(no_folder);
    EXPECT_NE(no_folder.error().message.find("no/such/folder/s"), std::string::npos);

    auto folder = read_text(tmp.path());
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().message.find("folder"), std::string::npos);

    auto listing = list_folder(tmp / "nothing");
    ASSERT_FALSE(listing);
    EXPECT_EQ(listing.error().code, ErrorCode::NotFound);
}

TEST(Files, RemoveAndList) {
    TempFolder tmp;
    for (const char* name : {"s_1", "s", "save.back"}) ASSERT_TRUE(write_atomic(tmp / name, std::string_view("{}")));
    // Written as s_1, s, save.back but listed in byte order, where '_' (0x5F) comes before 'a'
    // (0x61).
    EXPECT_EQ(*list_folder(tmp.path()), (std::vector<std::string>{"s", "s_1", "save.back"}));

    auto removed = remove_file(tmp / "s_1");
    ASSERT_TRUE(removed);
    // Two answers in one: the Result says whether the call failed, the bool inside whether there
    // was a file to remove.
    EXPECT_TRUE(*removed);
    auto again = remove_file(tmp / "s_1");  // a missing file is no error
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    EXPECT_FALSE(file_exists(tmp / "s_1"));
    EXPECT_TRUE(file_exists(tmp / "s"));
}

TEST(Files, ReadsRefuseSpecialFilesAtOnceAndFilesPastTheirCap) {
    TempFolder tmp;
    // A FIFO without a writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
    auto fifo = read_bytes(tmp / "fifo");
    ASSERT_FALSE(fifo);
    EXPECT_NE(fifo.error().message.find("not a regular file"), std::string::npos);
    EXPECT_NE(fifo.error().message.find((tmp / "fifo").string()), std::string::npos);
    EXPECT_FALSE(read_bytes("/dev/zero"));  // endless

    // A sparse giant costs nothing to make and must cost nothing to refuse.
    { std::ofstream(tmp / "huge") << "x"; }
    // 1 << 32 bytes are 4 GiB. The cast comes first because a plain int cannot be shifted that
    // far, and the braces above have closed the stream before the size changes.
    fs::resize_file(tmp / "huge", std::uintmax_t(1) << 32);
    auto huge = read_text(tmp / "huge");
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error().message.find("larger than"), std::string::npos);
    EXPECT_NE(huge.error().message.find((tmp / "huge").string()), std::string::npos);

    ASSERT_TRUE(write_atomic(tmp / "ten", std::string_view("0123456789")));
    EXPECT_EQ(read_text(tmp / "ten", 10).value_or(""), "0123456789");  // exactly at the cap
    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9, not cut short.
    EXPECT_FALSE(read_text(tmp / "ten", 9));
    // read_head is the one that may stop early, giving the first four of the ten bytes.
    EXPECT_EQ(read_head(tmp / "ten", 4).value_or(Bytes{}), (Bytes{'0', '1', '2', '3'}));
    // It has to refuse the FIFO as well, or looking at a file's first bytes could block.
    EXPECT_FALSE(read_head(tmp / "fifo", 4));
}
