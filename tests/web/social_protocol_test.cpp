// The registry's sign-in of all protocols and the saved login holder.
#include <gtest/gtest.h>

#include <string>

#include "engine/web/saved_login.h"
#include "engine/web/social_protocol.h"
#include "tests/web/fake_social_protocol.h"

namespace {

using testweb::FakeProtocol;
using web::SocialProtocolManager;

struct Completions {
  void Done() { ++count; }
  int count = 0;
  SocialProtocolManager::Completion Bind() { return {this, &Completions::Done}; }
};

TEST(SocialProtocolManager, SignInCompletesOnceAfterEveryReadyProtocolFinished) {
  // Finishing from inside Start must not complete while another is to come.
  for (bool firstFinishesInStart : {false, true}) {
    SCOPED_TRACE(firstFinishesInStart);
    SocialProtocolManager registry;
    FakeProtocol a("alpha"), b("beta"), idle("gamma", /*ready=*/false);
    a.finishInStart = firstFinishesInStart;
    for (FakeProtocol* p : {&a, &b, &idle}) registry.Register(p);
    Completions done;
    registry.LoginAll(done.Bind());

    EXPECT_EQ(a.starts, 1);
    EXPECT_EQ(b.starts, 1);
    // Not ready: neither started nor waited for.
    EXPECT_EQ(idle.starts, 0);
    EXPECT_FALSE(registry.IsPending(&idle));
    EXPECT_EQ(registry.IsPending(&a), !firstFinishesInStart);
    EXPECT_TRUE(registry.IsPending(&b));

    if (!firstFinishesInStart) a.Finish();
    EXPECT_EQ(done.count, 0);
    b.Finish();
    EXPECT_EQ(done.count, 1);
    EXPECT_FALSE(registry.IsPending(&a));
    EXPECT_FALSE(registry.IsPending(&b));
  }
}

TEST(SocialProtocolManager, AProtocolThatWasNotPendingCountsAsFinished) {
  SocialProtocolManager registry;
  FakeProtocol a("alpha"), b("beta"), late("gamma", /*ready=*/false);
  registry.Register(&a);
  registry.Register(&b);
  registry.Register(&late);
  Completions done;

  // Before any sign-in there is no completion to call.
  registry.OnProtocolFinished(&late);
  EXPECT_EQ(done.count, 0);

  registry.LoginAll(done.Bind());
  // While others are pending it is only added as finished.
  registry.OnProtocolFinished(&late);
  a.Finish();
  EXPECT_EQ(done.count, 0);
  b.Finish();
  EXPECT_EQ(done.count, 1);
  // With nothing pending it completes the sign-in again on its own.
  registry.OnProtocolFinished(&late);
  EXPECT_EQ(done.count, 2);

  // A later sign-in marks the ready ones pending again.
  registry.LoginAll(done.Bind());
  EXPECT_TRUE(registry.IsPending(&a));
  EXPECT_EQ(a.starts, 2);
  registry.OnProtocolFinished(&late);
  EXPECT_EQ(done.count, 2);
}

TEST(SocialProtocolManager, NoReadyProtocolKeepsOnlyTheCompletionAndLookupsAreExact) {
  SocialProtocolManager registry;
  FakeProtocol a("alpha", /*ready=*/false);
  registry.Register(&a);
  Completions done;
  registry.LoginAll(done.Bind());
  EXPECT_EQ(done.count, 0);
  EXPECT_EQ(a.starts, 0);

  EXPECT_EQ(registry.FindProtocol("alpha"), &a);
  EXPECT_EQ(registry.FindProtocol("Alpha"), nullptr);
  EXPECT_EQ(registry.FindProtocol(""), nullptr);

  // A client that goes away is not called back.
  FakeProtocol b("beta");
  registry.Register(&b);
  registry.LoginAll(done.Bind());
  registry.ForgetCompletionOf(&done);
  b.Finish();
  EXPECT_EQ(done.count, 0);

  // Names in order; an unregistered protocol is gone from a running sign-in too.
  FakeProtocol c("charlie");
  registry.Register(&c);
  std::string names;
  for (const auto& [name, p] : registry.GetProtocols()) names += name + ",";
  EXPECT_EQ(names, "alpha,beta,charlie,");
  registry.LoginAll(done.Bind());
  registry.Unregister(&c);
  b.Finish();
  EXPECT_EQ(done.count, 1);
  EXPECT_EQ(registry.FindProtocol("charlie"), nullptr);
}

TEST(SavedLogin, HasLoginNeedsBothValuesAndClearEmptiesBoth) {
  struct Case {
    const char* email;
    const char* password;
    bool has;
  };
  const Case cases[] = {
      {"jo@example.com", "secret", true},
      {"jo@example.com", "", false},
      {"", "secret", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    web::SavedLogin saved;
    saved.Store(c.email, c.password);
    EXPECT_EQ(saved.HasLogin(), c.has) << c.email << "/" << c.password;
    EXPECT_EQ(saved.GetEmail(), c.email);
    EXPECT_EQ(saved.GetPassword(), c.password);
    saved.Clear();
    EXPECT_FALSE(saved.HasLogin());
    EXPECT_EQ(saved.GetEmail(), "");
    EXPECT_EQ(saved.GetPassword(), "");
  }

  EXPECT_EQ(web::SavedLogin::GetInstance(), nullptr) << "the program installs none";
  {
    web::SavedLogin saved;
    web::SavedLogin::Install(&saved);
    EXPECT_EQ(web::SavedLogin::GetInstance(), &saved);
  }
  EXPECT_EQ(web::SavedLogin::GetInstance(), nullptr) << "a holder that goes away uninstalls itself";
}

}  // namespace
