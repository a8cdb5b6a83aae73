#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What went wrong, so callers can react to a kind of failure (fall back to plain text after
// NotEncrypted, ask again after WrongPassword) without parsing messages.
enum class ErrorCode {
    Failed,         // anything not listed below
    NotFound,       // a missing file, folder or name
    BadPath,        // a name that would leave its folder, or no folder to put it in
    Io,             // the operating system refused a read, write, rename or sync
    Parse,          // text or bytes that do not follow their format
    NotEncrypted,   // an encrypted read of a file that is not one of ours
    WrongPassword,  // an encrypted file written with another password
    Damaged,        // an encrypted or compressed file cut short or changed
    BadArgument,    // a call with arguments that cannot work (wrong count or type)
};

// A failure with a message that names the file (or the name) and the problem.
struct Error {
    std::string message;
    ErrorCode code = ErrorCode::Failed;
    int system_error = 0;  // the operating system's errno when it refused, else 0
};

// Either a value or an Error; nothing here throws.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(data_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(data_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(data_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <class U>
    T value_or(U&& fallback) const& {
        return ok() ? std::get<0>(data_) : static_cast<T>(std::forward<U>(fallback));
    }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(data_);
    }
    ErrorCode code() const { return ok() ? ErrorCode::Failed : error().code; }

private:
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(failed_);
        return error_;
    }
    ErrorCode code() const { return error_.code; }

private:
    Error error_;
    bool failed_ = false;
};

inline Error make_error(ErrorCode code, std::string message) { return Error{std::move(message), code}; }

}  // namespace engine
