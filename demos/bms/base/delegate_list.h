#pragma once
// Multicast event lists. A listener connects a bound method and stays
// connected exactly as long as it holds the returned connection; the list
// keeps only weak pointers, so either side may go first.

#include <map>
#include <new>
#include <utility>

#include "engine/util/delegate.h"
#include "engine/util/ref_counted.h"

class KL3DelegateConnection : public util::RefCounted {
 public:
  virtual void DetachFromList() = 0;
};

template <typename D>
class KL3DelegateBase;

template <typename D>
class KL3DelegateConnectionImpl : public KL3DelegateConnection {
 public:
  KL3DelegateConnectionImpl(const D& delegate, KL3DelegateBase<D>* list)
      : m_Delegate(delegate), m_List(list) {}
  ~KL3DelegateConnectionImpl() override {
    if (m_List) m_List->Disconnect(m_Delegate);
  }
  void DetachFromList() override { m_List = nullptr; }

 private:
  D m_Delegate;
  KL3DelegateBase<D>* m_List;
};

template <typename D>
class KL3DelegateBase {
 public:
  using Connection = util::RefPtr<KL3DelegateConnection>;

  KL3DelegateBase() : m_WalkPos(m_Entries.end()) {}
  KL3DelegateBase(const KL3DelegateBase&) = delete;
  KL3DelegateBase& operator=(const KL3DelegateBase&) = delete;

  virtual ~KL3DelegateBase() {
    for (auto& entry : m_Entries) {
      if (util::RefPtr<KL3DelegateConnection> live = entry.second.Lock()) live->DetachFromList();
    }
  }

  // The existing connection when the delegate is already connected, so it is
  // still called once per invocation. Null only when out of memory.
  Connection Connect(const D& delegate) {
    auto found = m_Entries.find(delegate);
    if (found != m_Entries.end()) return found->second.Lock();
    auto* impl = new (std::nothrow) KL3DelegateConnectionImpl<D>(delegate, this);
    Connection connection(impl);
    if (impl) m_Entries.emplace(delegate, util::WeakPtr<KL3DelegateConnection>(impl));
    return connection;
  }

  // Called by a connection as its last reference goes.
  void Disconnect(const D& delegate) {
    auto found = m_Entries.find(delegate);
    if (found == m_Entries.end()) return;
    if (found == m_WalkPos) {
      ++m_WalkPos;
      m_WalkMoved = true;
    }
    m_Entries.erase(found);
  }

 protected:
  // Calls every entry in key order. Entries added behind the walk position
  // during the walk are reached; one that removes itself does not make the
  // walk skip its successor. A nested Invoke takes over the single walk
  // position, so the outer walk ends with it.
  template <typename... A>
  void Walk(A&&... args) {
    m_WalkPos = m_Entries.begin();
    while (m_WalkPos != m_Entries.end()) {
      m_WalkMoved = false;
      const D delegate = m_WalkPos->first;  // the entry may go during the call
      delegate(args...);
      if (m_WalkPos == m_Entries.end()) break;
      if (!m_WalkMoved) ++m_WalkPos;
    }
    m_WalkMoved = false;
  }

 private:
  std::map<D, util::WeakPtr<KL3DelegateConnection>, util::DelegateKeyLess> m_Entries;
  typename std::map<D, util::WeakPtr<KL3DelegateConnection>, util::DelegateKeyLess>::iterator m_WalkPos;
  bool m_WalkMoved = false;  // the entry at the walk position left during the call
};

template <typename... A>
class KL3DelegateList : public KL3DelegateBase<util::Delegate<void(A...)>> {
 public:
  void Invoke(A... args) { this->Walk(args...); }
};

using KL3DelegateList0 = KL3DelegateList<>;
template <typename A1>
using KL3DelegateList1 = KL3DelegateList<A1>;
template <typename A1, typename A2>
using KL3DelegateList2 = KL3DelegateList<A1, A2>;
template <typename A1, typename A2, typename A3>
using KL3DelegateList3 = KL3DelegateList<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using KL3DelegateList4 = KL3DelegateList<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using KL3DelegateList5 = KL3DelegateList<A1, A2, A3, A4, A5>;
