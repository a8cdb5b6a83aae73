#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.hpp"
#include "engine/io/result.hpp"

namespace engine {

using SignalArgs = std::vector<nlohmann::json>;
using NamedSignalFunction = std::function<void(const SignalArgs&)>;

// Signals reached by name: those declared at run time (one per row of a data table) and typed
// Signal<Args...> members exposed under a name. Arguments travel as JSON values; an exposed
// signal converts them to and from its own types.
//
// An exposed signal must outlive the registry: own both in the same object and declare the
// registry after the signals it exposes.
class SignalRegistry {
public:
    SignalRegistry() = default;
    SignalRegistry(const SignalRegistry&) = delete;
    SignalRegistry& operator=(const SignalRegistry&) = delete;

    // A signal with this name; declaring a declared name again keeps its connections.
    Result<void> declare(std::string_view name);
    template <class... Args>
    Result<void> expose(std::string_view name, Signal<Args...>& signal);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

    Result<Connection> connect(std::string_view name, NamedSignalFunction fn, unsigned flags = kConnectDefault);
    // Dropped automatically once the receiver (a node) is freed.
    template <Receiver R>
    Result<Connection> connect(std::string_view name, const R* receiver, NamedSignalFunction fn, unsigned flags = kConnectDefault) {
        return connect_impl(name, std::move(fn), receiver ? receiver->object_ref() : ObjectRef{}, receiver != nullptr, flags);
    }

    // For an exposed signal the arguments must match its parameters in number and convert to
    // their types; otherwise nothing is emitted and the error says which argument failed.
    Result<void> emit(std::string_view name, const SignalArgs& args = {});
    std::size_t connection_count(std::string_view name) const;

private:
    struct Entry {
        virtual ~Entry() = default;
        virtual Connection connect(NamedSignalFunction fn, ObjectRef receiver, bool bound, unsigned flags) = 0;
        virtual Result<void> emit(const std::string& name, const SignalArgs& args) = 0;
        virtual std::size_t connection_count() const = 0;
        virtual bool typed() const = 0;
    };
    struct Bound {  // a receiver known only by its handle
        ObjectRef ref;
        ObjectRef object_ref() const { return ref; }
    };
    template <class Sig, class F>
    static Connection connect_to(Sig& signal, F&& fn, ObjectRef receiver, bool bound, unsigned flags) {
        if (!bound) return signal.connect(std::forward<F>(fn), flags);
        Bound b{receiver};
        return signal.connect(&b, std::forward<F>(fn), flags);
    }

    struct Declared final : Entry {
        Signal<const SignalArgs&> signal;
        Connection connect(NamedSignalFunction fn, ObjectRef receiver, bool bound, unsigned flags) override {
            return connect_to(signal, std::move(fn), receiver, bound, flags);
        }
        Result<void> emit(const std::string&, const SignalArgs& args) override {
            signal.emit(args);
            return {};
        }
        std::size_t connection_count() const override { return signal.connection_count(); }
        bool typed() const override { return false; }
    };

    template <class... Args>
    struct Exposed final : Entry {
        explicit Exposed(Signal<Args...>& s) : signal(s) {}
        Signal<Args...>& signal;

        Connection connect(NamedSignalFunction fn, ObjectRef receiver, bool bound, unsigned flags) override {
            auto forward = [fn = std::move(fn)](Args... args) { fn(SignalArgs{nlohmann::json(args)...}); };
            return connect_to(signal, std::move(forward), receiver, bound, flags);
        }
        Result<void> emit(const std::string& name, const SignalArgs& args) override {
            if (args.size() != sizeof...(Args))
                return make_error(ErrorCode::BadArgument, "signal '" + name + "' takes " + std::to_string(sizeof...(Args)) +
                                                              " arguments, " + std::to_string(args.size()) + " given");
            std::tuple<std::decay_t<Args>...> values;
            Error error;
            if (!convert_all(name, args, values, error, std::index_sequence_for<Args...>{})) return error;
            std::apply([this](auto&... v) { signal.emit(v...); }, values);
            return {};
        }
        std::size_t connection_count() const override { return signal.connection_count(); }
        bool typed() const override { return true; }

        template <std::size_t... I>
        static bool convert_all(const std::string& name, const SignalArgs& args, std::tuple<std::decay_t<Args>...>& out,
                                Error& error, std::index_sequence<I...>) {
            return (convert_one<I>(name, args[I], std::get<I>(out), error) && ...);
        }
        template <std::size_t I, class T>
        static bool convert_one(const std::string& name, const nlohmann::json& in, T& out, Error& error) {
            try {
                out = in.get<T>();
                return true;
            } catch (const nlohmann::json::exception& e) {
                error = make_error(ErrorCode::BadArgument, "signal '" + name + "' argument " + std::to_string(I + 1) +
                                                               ": cannot use " + in.dump() + " (" + e.what() + ")");
                return false;
            }
        }
    };

    Result<void> add(std::string_view name, std::unique_ptr<Entry> entry);
    Result<Connection> connect_impl(std::string_view name, NamedSignalFunction fn, ObjectRef receiver, bool bound, unsigned flags);
    Entry* find(std::string_view name) const;

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

template <class... Args>
Result<void> SignalRegistry::expose(std::string_view name, Signal<Args...>& signal) {
    static_assert((std::is_constructible_v<nlohmann::json, std::decay_t<Args>> && ...),
                  "every argument of an exposed signal must convert to a JSON value");
    return add(name, std::make_unique<Exposed<Args...>>(signal));
}

}  // namespace engine
