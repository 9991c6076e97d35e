#pragma once
// A bound member function: an object and one of its methods, callable without
// knowing the object's class. Delegates are ordered by object address and then
// by the bytes of the method pointer, so they can key an ordered map.

#include <cstdint>
#include <cstring>
#include <utility>

namespace util {

template <typename Signature>
class Delegate;

template <typename R, typename... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;

  template <typename T>
  Delegate(T* object, R (T::*method)(A...))
      : m_Object(object), m_Call(&CallMethod<T, R (T::*)(A...)>) {
    using Method = R (T::*)(A...);
    static_assert(sizeof(Method) == sizeof(m_Method), "member pointers take two words here");
    std::memcpy(m_Method, &method, sizeof(Method));
  }

  bool IsBound() const { return m_Object != nullptr || HasMethod(); }

  // An empty delegate does nothing when called.
  R operator()(A... args) const {
    if (!m_Call) return R();
    return m_Call(m_Object, m_Method, std::forward<A>(args)...);
  }

  const void* GetObject() const { return m_Object; }
  // Every byte of the method pointer: on this ABI the code address or virtual
  // slot, then the this-adjustment.
  const unsigned char* GetMethodBytes() const { return m_Method; }
  static constexpr size_t kMethodSize = 2 * sizeof(void*);

 private:
  // The method pointer is kept as raw bytes and turned back into its own type
  // by the caller stub instantiated for the object's class.
  using CallFunc = R (*)(void* object, const unsigned char* method, A... args);

  template <typename T, typename Method>
  static R CallMethod(void* object, const unsigned char* methodBytes, A... args) {
    Method method;
    std::memcpy(&method, methodBytes, sizeof(Method));
    return (static_cast<T*>(object)->*method)(std::forward<A>(args)...);
  }

  bool HasMethod() const {
    for (unsigned char b : m_Method) {
      if (b != 0) return true;
    }
    return false;
  }

  void* m_Object = nullptr;
  alignas(void*) unsigned char m_Method[kMethodSize] = {};
  CallFunc m_Call = nullptr;
};

template <typename R = void>
using Delegate0 = Delegate<R()>;
template <typename A1, typename R = void>
using Delegate1 = Delegate<R(A1)>;
template <typename A1, typename A2, typename R = void>
using Delegate2 = Delegate<R(A1, A2)>;
template <typename A1, typename A2, typename A3, typename R = void>
using Delegate3 = Delegate<R(A1, A2, A3)>;
template <typename A1, typename A2, typename A3, typename A4, typename R = void>
using Delegate4 = Delegate<R(A1, A2, A3, A4)>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename R = void>
using Delegate5 = Delegate<R(A1, A2, A3, A4, A5)>;

// Objects by address (unsigned), then method pointers byte by byte.
struct DelegateKeyLess {
  template <typename Sig>
  bool operator()(const Delegate<Sig>& a, const Delegate<Sig>& b) const {
    const auto oa = reinterpret_cast<uintptr_t>(a.GetObject());
    const auto ob = reinterpret_cast<uintptr_t>(b.GetObject());
    if (oa != ob) return oa < ob;
    return std::memcmp(a.GetMethodBytes(), b.GetMethodBytes(), Delegate<Sig>::kMethodSize) < 0;
  }
};

}  // namespace util
