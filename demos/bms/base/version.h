#pragma once
// The game's names: its title, its save and folder name, its maker's folder and its log.

namespace kl3 {

const char* GameTitle();
const char* SaveName();
const char* CompanyName();
const char* LogFileName();

}  // namespace kl3
