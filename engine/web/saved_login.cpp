/*
 * Keeps one login pair in strings and publishes one holder through a process-wide pointer, which
 * Install replaces and GetInstance reads, with no lock.
 */
#include "engine/web/saved_login.h"

namespace web {

namespace {

SavedLogin* g_Installed = nullptr;

}  // namespace

SavedLogin* SavedLogin::GetInstance() { return g_Installed; }

void SavedLogin::Install(SavedLogin* holder) { g_Installed = holder; }

SavedLogin::~SavedLogin() {
  // Destroying a holder that has been replaced leaves its successor installed.
  if (g_Installed == this) g_Installed = nullptr;
}

bool SavedLogin::HasLogin() const { return !m_Email.empty() && !m_Password.empty(); }

std::string SavedLogin::GetEmail() const { return m_Email; }

std::string SavedLogin::GetPassword() const { return m_Password; }

void SavedLogin::Store(const std::string& email, const std::string& password) {
  m_Email = email;
  m_Password = password;
}

void SavedLogin::Clear() {
  m_Email.clear();
  m_Password.clear();
}

}  // namespace web
