// The system-call table and the mapping of DOS names to host paths.
#include "platform/files.h"

#include "platform/cp437.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int OpenCall(const char* path, int flags, int mode) {
    return ::open(path, flags, mode);
}
int RenameNoReplaceCall(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}
} // namespace

OsCallTable OsCalls = {OpenCall,    ::pread,     ::pwrite,
                       ::ftruncate, ::fdatasync, ::fstat,
                       ::close,     ::rename,    RenameNoReplaceCall,
                       ::fsync,     ::flock,     ::stat,
                       ::unlink,    ::lstat,     ::readlink,
                       ::fchmod,    ::fchown};

namespace {
std::string Join(const std::string& dir, const std::string& part) {
    if (dir.empty()) return part;
    return dir.back() == '/' ? dir + part : dir + "/" + part;
}

// The entry of dir whose name equals part without regard to case, or part itself.
std::string MatchPart(const std::string& dir, const std::string& part) {
    struct stat st;
    if (part == "." || part == ".." || ::lstat(Join(dir, part).c_str(), &st) == 0) return part;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return part;
    std::string found = part;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}
} // namespace

namespace {
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}
} // namespace

NameCoding FileNameCoding = NameCoding::System;

std::string SpelledBy(NameCoding coding, std::string_view name) {
    if (coding == NameCoding::System) return std::string(name);
    std::string spelled;
    for (char c : name) {
        uint8_t byte = uint8_t(c);
        if (byte < 0x80) {
            spelled += c;
        } else if (coding == NameCoding::Utf8) {
            spelled += Cp437ToUtf8(std::string_view(&c, 1));
        } else {
            char32_t ch = Cp437ToUnicode(byte);
            spelled += ch <= 0xFF ? char(ch) : c;
        }
    }
    return spelled;
}

std::string SystemSpelling(std::string_view name) {
    return SpelledBy(FileNameCoding, name);
}

NameCoding LocaleNameCoding() {
    // A locale of its own, so that the program's locale stays the "C" it started in.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (locale == locale_t(0)) return NameCoding::Latin1;
    bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8 ? NameCoding::Utf8 : NameCoding::Latin1;
}

std::string HostPath(const std::string& name) {
    std::string dosName = SystemSpelling(name);
    bool absolute = !dosName.empty() && (dosName[0] == '\\' || dosName[0] == '/');
    std::string path = absolute ? "/" : "";
    size_t start = 0;
    // "~/" names the home directory, as in a shell, so that the short path fields of the
    // settings and the report name can hold the paths people use.
    bool home =
        dosName.size() >= 2 && dosName[0] == '~' && (dosName[1] == '/' || dosName[1] == '\\');
    if (std::string dir; home && !(dir = HomeDirectory()).empty()) {
        path = dir;
        start = 2;
    }
    while (start <= dosName.size()) {
        size_t end = dosName.find_first_of("\\/", start);
        if (end == std::string::npos) end = dosName.size();
        std::string part = dosName.substr(start, end - start);
        if (!part.empty()) path = Join(path, MatchPart(path, part));
        start = end + 1;
    }
    return path.empty() ? "." : path;
}

namespace {
// The host paths of the entries of dosName's directory whose names equal its last part, or
// start with it, without regard to case.
std::vector<std::string> PathsLike(const std::string& dosName, bool prefix) {
    size_t cut = dosName.find_last_of("\\/");
    std::string dir = cut == std::string::npos ? "" : HostPath(dosName.substr(0, cut + 1));
    std::string part = SystemSpelling(cut == std::string::npos ? dosName : dosName.substr(cut + 1));
    std::vector<std::string> paths;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return paths;
    while (dirent* e = ::readdir(d)) {
        bool like = prefix ? ::strncasecmp(e->d_name, part.c_str(), part.size()) == 0
                           : ::strcasecmp(e->d_name, part.c_str()) == 0;
        if (like) paths.push_back(Join(dir, e->d_name));
    }
    ::closedir(d);
    return paths;
}
} // namespace

std::vector<std::string> HostPathsMatching(const std::string& dosName) {
    return PathsLike(dosName, false);
}

std::vector<std::string> HostPathsStartingWith(const std::string& dosName) {
    return PathsLike(dosName, true);
}

std::string FileInDirectory(const std::string& dir, const std::string& name) {
    bool separated = dir.empty() || dir.back() == '/' || dir.back() == '\\';
    return separated ? dir + name : dir + "/" + name;
}
