#pragma once
#include <memory>
#include <string>
#include <utility>

namespace engine {

// A loaded resource shared with the cache, or the reason it could not be loaded (naming the file).
template <class T>
class ResourceResult {
public:
    static ResourceResult success(std::shared_ptr<const T> value) {
        ResourceResult r;
        r.value_ = std::move(value);
        return r;
    }
    static ResourceResult failure(std::string error) {
        ResourceResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_ != nullptr; }
    explicit operator bool() const { return ok(); }
    // Only on success.
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    std::shared_ptr<const T> shared() const { return value_; }
    // Only on failure: "cannot read 'translations/x.csv': no such file".
    const std::string& error() const { return error_; }

private:
    ResourceResult() = default;
    std::shared_ptr<const T> value_;
    std::string error_;
};

}  // namespace engine
