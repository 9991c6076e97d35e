/*
 * Adds dump functions and a tick count to a state's globals, and puts its own versions of
 * os.execute and io.popen into the standard tables. The dump functions turn their first argument
 * into a DumpTarget and leave the writing to LuaState. File targets depend on the dump folder,
 * which all states share. Both process functions start a shell through SpawnShell; popen's
 * processes may outlive their file and then wait in s_Unreaped until a later call collects them.
 */
#include "engine/script/lua_library.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/lua_args.h"
#include "engine/script/lua_state.h"
#include "engine/script/lua_state_out_file.h"
#include "engine/util/clock.h"
#include "engine/util/logger.h"

// POSIX leaves this declaration to the program; it passes the program's own environment on to the
// shell.
extern char** environ;

namespace LuaPlus {
namespace {

// Either empty, which refuses every file target, or ending in '/', so that names can be appended
// directly.
std::string s_DumpFolder;

// ---- dump targets ----

struct DumpTarget {
  enum Kind { None, Stream, File, Debug, String } kind = None;
  std::FILE* stream = nullptr;
  std::string path;  // with the "+" of an append kept in front
};

// A name inside the dump folder: relative, without "..", and only when a folder is set.
bool ResolveDumpName(const char* name, std::string& path) {
  std::string rest = name;
  const bool append = !rest.empty() && rest[0] == '+';
  if (append) rest.erase(0, 1);
  bool safe = !s_DumpFolder.empty() && !rest.empty() && rest[0] != '/' && rest.find('\\') == std::string::npos;
  for (size_t begin = 0; safe && begin <= rest.size();) {
    size_t end = rest.find('/', begin);
    if (end == std::string::npos) end = rest.size();
    // Whole path components are compared, so "a..b" passes while "a/../b" is refused.
    if (rest.compare(begin, end - begin, "..") == 0) safe = false;
    begin = end + 1;
  }
  if (!safe) {
    KL3_LOG(MSG_ERROR, "Dump target refused (only names inside the dump folder): ", name);
    return false;
  }
  // The "+" moves in front of the folder: with the folder "dumps/", "+logs/a.lua" becomes
  // "+dumps/logs/a.lua".
  path = (append ? "+" : "") + s_DumpFolder + rest;
  return true;
}

// The language's file handle at the index, or null for any other value.
std::FILE** FileHandle(lua_State* L, int index) {
  void* data = lua_touserdata(L, index);
  if (!data || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  const bool isFile = lua_rawequal(L, -1, -2) != 0;
  // Takes off both metatables; the early return above has pushed nothing, so the stack is level on
  // either path.
  lua_pop(L, 2);
  return isFile ? static_cast<std::FILE**>(data) : nullptr;
}

DumpTarget TargetOf(const LuaStackSlot& slot) {
  DumpTarget target;
  lua_State* L = slot.GetState()->GetCState();
  if (slot.IsUserData()) {
    // Only the language's own file handles are streams.
    if (std::FILE** file = FileHandle(L, slot.GetIndex())) {
      // A closed file handle holds a null stream. It leaves the kind at None, and the dump then
      // writes nothing.
      if (*file) {
        target.kind = DumpTarget::Stream;
        target.stream = *file;
      }
    }
  } else if (lua_type(L, slot.GetIndex()) == LUA_TSTRING) {
    const char* name = slot.GetString();
    // The two special names are tested before the folder rules, so they work without a dump
    // folder.
    if (std::strcmp(name, ":string") == 0) target.kind = DumpTarget::String;
    else if (std::strcmp(name, "@") == 0) target.kind = DumpTarget::Debug;
    else if (ResolveDumpName(name, target.path)) target.kind = DumpTarget::File;
  }
  return target;
}

// An explicit nil counts as left out, so a script can skip an argument and still give a later one.
bool OptBoolean(const LuaArgs& args, int index, bool fallback) {
  return args.Count() >= index && !args[index].IsNil() ? args[index].GetBoolean() : fallback;
}

int OptInteger(const LuaArgs& args, int index, int fallback) {
  return args.Count() >= index && args[index].IsNumber() ? args[index].GetInteger() : fallback;
}

unsigned DumpFlags(bool sort, bool writeFunctions) {
  return (sort ? eDumpFlags::Sort : 0u) | (writeFunctions ? eDumpFlags::WriteFunctions : 0u);
}

int GetTickCount(LuaState* state) {
  state->PushNumber(util::ClockSeconds());
  return 1;
}

int LuaDumpGlobals(LuaState* state) {
  // Made before anything is pushed, because the argument count is taken from the stack top at this
  // moment.
  LuaArgs args(state);
  const DumpTarget target = TargetOf(args[1]);
  const unsigned flags = DumpFlags(OptBoolean(args, 2, true), OptBoolean(args, 4, false));
  const int limit = OptInteger(args, 3, -1);
  if (target.kind == DumpTarget::File) {
    state->WriteGlobalsToFile(target.path.c_str(), flags, limit);
  } else if (target.kind == DumpTarget::Debug) {
    LuaStateOutputDebugStringFile out;
    state->WriteGlobals(out, flags, limit);
  } else {
    // A stream, or no target at all: a sink without a stream writes nothing.
    LuaStateOutFile out;
    if (target.kind == DumpTarget::Stream) out.Attach(target.stream);
    state->WriteGlobals(out, flags, limit);
  }
  return 0;
}

// LuaDumpObject and LuaDumpFile: target, key, value, sort, depth, limit, write functions.
int LuaDumpObject(LuaState* state) {
  LuaArgs args(state);
  const DumpTarget target = TargetOf(args[1]);
  const LuaObject key = args.Count() >= 2 ? LuaObject(args[2]) : LuaObject(state);
  const LuaObject value = args.Count() >= 3 ? LuaObject(args[3]) : LuaObject(state);
  const unsigned flags = DumpFlags(OptBoolean(args, 4, true), OptBoolean(args, 7, false));
  const int depth = OptInteger(args, 5, 0);
  const int limit = OptInteger(args, 6, -1);
  switch (target.kind) {
    case DumpTarget::String: {
      LuaStateOutString out;
      state->WriteObject(out, key, value, flags, depth, limit);
      // The length is passed along, so zero bytes do not cut the text short. Lua copies it, which
      // lets the buffer go when this block ends.
      lua_pushlstring(state->GetCState(), out.GetBuffer(), out.GetLength());
      return 1;
    }
    case DumpTarget::File: state->WriteObjectToFile(target.path.c_str(), key, value, flags, depth, limit); break;
    case DumpTarget::Debug: state->WriteObjectToFile("@", key, value, flags, depth, limit); break;
    default: {
      LuaStateOutFile out;
      if (target.kind == DumpTarget::Stream) out.Attach(target.stream);
      state->WriteObject(out, key, value, flags, depth, limit);
      break;
    }
  }
  return 0;
}

// ---- processes ----

// Processes of closed popen files that had not ended yet; reaped later, so
// that none stays behind as a zombie.
std::vector<pid_t> s_Unreaped;

void ReapFinished() {
  for (size_t i = 0; i < s_Unreaped.size();) {
    int status = 0;
    // A result of 0 means the process still runs and stays listed. Its own pid means it has just
    // been collected, and -1 that it cannot be waited for; both drop the entry. After an erase the
    // index stays, since the next entry has moved into its place.
    if (waitpid(s_Unreaped[i], &status, WNOHANG) != 0) s_Unreaped.erase(s_Unreaped.begin() + static_cast<long>(i));
    else ++i;
  }
}

// "/bin/sh -c command" with the given descriptors as its standard handles.
int SpawnShell(const std::string& command, const int handles[3], pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int i = 0; i < 3; ++i) {
    // A negative descriptor stands for /dev/null, opened for reading as standard input and for
    // writing as the other two.
    if (handles[i] < 0) posix_spawn_file_actions_addopen(&actions, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
    else posix_spawn_file_actions_adddup2(&actions, handles[i], i);
  }
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
  // posix_spawn returns its error number directly, 0 for success; the pid is meaningful only then.
  const int error = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// The output is hidden, as from a window nobody sees: every handle on /dev/null.
int OsExecute(lua_State* L) {
  ReapFinished();
  const char* command = luaL_optstring(L, 1, nullptr);
  if (!command) {
    // Without a command the answer is whether a shell is available, 1 or 0.
    lua_pushinteger(L, access("/bin/sh", X_OK) == 0 ? 1 : 0);
    return 1;
  }
  const int handles[3] = {-1, -1, -1};
  pid_t pid = 0;
  if (const int error = SpawnShell(command, handles, pid)) {
    lua_pushinteger(L, error);
    return 1;
  }
  int status = 0;
  // A signal can interrupt the wait before the command has ended, so it is repeated for that error
  // alone.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Gives the exit code itself: for "exit 3" the result is 3, not the raw status word 768.
  lua_pushinteger(L, WIFEXITED(status) ? WEXITSTATUS(status) : 0);
  return 1;
}

// The failure results of Lua's io functions: nil, a message and the error number.
int PushFailure(lua_State* L, const char* what, int error) {
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", what, std::strerror(error));
  lua_pushinteger(L, error);
  return 3;
}

// The io library calls this through "__close" in the file's environment when the file is closed or
// collected.
int PopenClose(lua_State* L) {
  std::FILE** file = static_cast<std::FILE**>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
  const bool ok = std::fclose(*file) == 0;
  // Saved at once, because later calls may change errno.
  const int error = errno;
  *file = nullptr;
  lua_getfenv(L, 1);
  lua_getfield(L, -1, "pid");
  const pid_t pid = static_cast<pid_t>(lua_tointeger(L, -1));
  lua_pop(L, 2);
  int status = 0;
  // Closing does not wait for the command: one that still runs is listed for ReapFinished.
  if (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) s_Unreaped.push_back(pid);
  if (ok) {
    lua_pushboolean(L, 1);
    return 1;
  }
  return PushFailure(L, "close", error);
}

int IoPopen(lua_State* L) {
  ReapFinished();
  const char* command = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  const bool reading = std::strcmp(mode, "r") == 0;
  if (!reading && std::strcmp(mode, "w") != 0) return PushFailure(L, command, EINVAL);
  std::string line = command;
  bool merge = false;
  for (size_t at = line.find("2>&1"); at != std::string::npos; at = line.find("2>&1", at)) {
    // The redirection is taken out of the command and done through the handles instead: "make
    // 2>&1" runs as "make" with both outputs on the pipe. Four spaces replace four characters, so
    // the text keeps its length.
    line.replace(at, 4, "    ");
    merge = true;
  }
  int ends[2];
  // With close-on-exec, other processes started meanwhile do not inherit the pipe ends. The copies
  // that SpawnShell makes with dup2 do stay open in the command.
  if (pipe2(ends, O_CLOEXEC) != 0) return PushFailure(L, command, errno);
  const int parentEnd = reading ? ends[0] : ends[1];
  const int childEnd = reading ? ends[1] : ends[0];
  // The end that nobody reads or writes goes to /dev/null rather than a
  // closed pipe, where the command would die of a broken pipe.
  const int handles[3] = {reading ? -1 : childEnd, reading ? childEnd : -1, reading && merge ? childEnd : -1};
  pid_t pid = 0;
  const int error = SpawnShell(line, handles, pid);
  // Needed when reading: while this process held the writing end too, the end of the output would
  // never be seen.
  close(childEnd);
  if (error != 0) {
    close(parentEnd);
    return PushFailure(L, command, error);
  }
  // The handle is made and marked closed before the stream exists, so an error raised by Lua in
  // the steps below leaves no half-made stream to collect.
  std::FILE** file = static_cast<std::FILE**>(lua_newuserdata(L, sizeof(std::FILE*)));
  *file = nullptr;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_setmetatable(L, -2);
  // Each file gets an environment of its own, because the pid kept beside "__close" differs from
  // file to file.
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, &PopenClose);
  lua_setfield(L, -2, "__close");
  lua_pushinteger(L, pid);
  lua_setfield(L, -2, "pid");
  lua_setfenv(L, -2);
  *file = fdopen(parentEnd, reading ? "r" : "w");
  if (!*file) {
    // Kept before close, which may change errno. The command is already running, so its pid is
    // listed for later collection.
    const int failure = errno;
    close(parentEnd);
    s_Unreaped.push_back(pid);
    return PushFailure(L, command, failure);
  }
  // Without a buffer each write reaches the command at once, not only at a flush or close.
  setvbuf(*file, nullptr, _IONBF, 0);
  return 1;
}

void Replace(lua_State* L, const char* library, const char* name, lua_CFunction function) {
  lua_getglobal(L, library);
  // A state without this library is left as it is.
  if (lua_istable(L, -1)) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

// Has to run after the standard libraries are opened, since Replace only changes tables that
// already exist. LuaDumpFile is a second name for LuaDumpObject.
void OpenLibraryAdditions(lua_State* L) {
  LuaObject globals = LuaState::CastState(L)->GetGlobals();
  globals.Register("GetTickCount", &GetTickCount);
  globals.Register("LuaDumpGlobals", &LuaDumpGlobals);
  globals.Register("LuaDumpObject", &LuaDumpObject);
  globals.Register("LuaDumpFile", &LuaDumpObject);
  Replace(L, LUA_OSLIBNAME, "execute", &OsExecute);
  Replace(L, LUA_IOLIBNAME, "popen", &IoPopen);
}

void LuaState::SetDumpFolder(const std::string& folder) {
  s_DumpFolder = folder;
  // "dumps" becomes "dumps/"; an empty folder stays empty and so turns file targets off.
  if (!s_DumpFolder.empty() && s_DumpFolder.back() != '/') s_DumpFolder += '/';
}

const std::string& LuaState::GetDumpFolder() { return s_DumpFolder; }

}  // namespace LuaPlus
