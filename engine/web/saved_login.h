#pragma once
// The e-mail address and password of the last e-mail login, which the
// automatic login sends again. This holder keeps them in memory only; a
// holder that keeps them between runs does so in the platform's credential
// store, encrypted, and never in a file of ours or the log. The program
// installs none, so callers test GetInstance for null.

#include <string>

namespace web {

class SavedLogin {
 public:
  // The installed holder, or null. Not owned; the installer keeps it alive
  // until it installs null again.
  static SavedLogin* GetInstance();
  static void Install(SavedLogin* holder);

  SavedLogin() = default;
  virtual ~SavedLogin();
  SavedLogin(const SavedLogin&) = delete;
  SavedLogin& operator=(const SavedLogin&) = delete;

  // Both an e-mail address and a password are held.
  virtual bool HasLogin() const;
  virtual std::string GetEmail() const;
  virtual std::string GetPassword() const;
  virtual void Store(const std::string& email, const std::string& password);
  virtual void Clear();

 private:
  std::string m_Email;
  std::string m_Password;
};

}  // namespace web
