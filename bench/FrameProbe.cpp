// A preloaded library that watches a GL program from inside without changing it: each
// SDL_GL_SwapWindow is a frame, and at each one it notes the time, the process's and the
// main thread's CPU time and, when MINTFALL_PROBE_ALLOCS=1, the heap allocations made by
// the program's own code (its first caller outside the C and C++ runtimes lies in the
// executable, not in a driver or SDL). At exit it writes one JSON object to the file named
// by MINTFALL_PROBE_OUT. Used by bench/compare.py for the game and the reference probes alike.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

struct Range {
  uintptr_t Lo = 0, Hi = 0;
  bool Has(uintptr_t a) const { return a >= Lo && a < Hi; }
};

enum Module { Program, Runtime, Other };

constexpr int MaxFrames = 1 << 16;
struct FrameNote {
  int64_t WallNs, ProcessCpuNs, ThreadCpuNs;
  uint64_t OwnAllocs;
};

Range g_program;
Range g_runtime[4];  // this library, libc, libstdc++, libgcc_s
int g_runtimeCount = 0;
bool g_countAllocs = false;
thread_local bool t_inside = false;
std::atomic<uint64_t> g_ownAllocs{0};
FrameNote* g_frames = nullptr;
int g_frameCount = 0;

int64_t Now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int NoteModule(dl_phdr_info* info, size_t, void*) {
  Range r{UINTPTR_MAX, 0};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    if (lo < r.Lo) r.Lo = lo;
    if (lo + ph.p_memsz > r.Hi) r.Hi = lo + ph.p_memsz;
  }
  if (r.Hi == 0) return 0;
  const char* name = info->dlpi_name ? info->dlpi_name : "";
  if (!g_program.Hi && name[0] == '\0') {
    g_program = r;
  } else if (g_runtimeCount < 4 && (std::strstr(name, "libc.so") || std::strstr(name, "libstdc++") ||
                                     std::strstr(name, "libgcc_s") || std::strstr(name, "frameprobe"))) {
    g_runtime[g_runtimeCount++] = r;
  }
  return 0;
}

Module ModuleOf(uintptr_t a) {
  if (g_program.Has(a)) return Program;
  for (int i = 0; i < g_runtimeCount; ++i)
    if (g_runtime[i].Has(a)) return Runtime;
  return Other;
}

// Whether the allocation being made comes from the program's own code.
void CountIfOwn() {
  if (!g_countAllocs || t_inside) return;
  t_inside = true;  // backtrace may allocate the first time it runs
  void* frames[24];
  int n = backtrace(frames, 24);
  for (int i = 0; i < n; ++i) {
    Module m = ModuleOf(reinterpret_cast<uintptr_t>(frames[i]));
    if (m == Runtime) continue;
    if (m == Program) g_ownAllocs.fetch_add(1, std::memory_order_relaxed);
    break;
  }
  t_inside = false;
}

__attribute__((constructor)) void Start() {
  dl_iterate_phdr(NoteModule, nullptr);
  const char* allocs = std::getenv("MINTFALL_PROBE_ALLOCS");
  g_countAllocs = allocs && allocs[0] == '1';
  g_frames = static_cast<FrameNote*>(__libc_calloc(MaxFrames, sizeof(FrameNote)));
}

__attribute__((destructor)) void Finish() {
  const char* path = std::getenv("MINTFALL_PROBE_OUT");
  if (!path || !g_frames) return;
  FILE* out = std::fopen(path, "w");
  if (!out) return;
  std::fprintf(out, "{\"frames\": [");
  for (int i = 0; i < g_frameCount; ++i) {
    const FrameNote& f = g_frames[i];
    std::fprintf(out, "%s[%lld, %lld, %lld, %llu]", i ? ", " : "", static_cast<long long>(f.WallNs),
                 static_cast<long long>(f.ProcessCpuNs), static_cast<long long>(f.ThreadCpuNs),
                 static_cast<unsigned long long>(f.OwnAllocs));
  }
  // The end of the run: a window that rests draws few frames, so idle figures need it.
  std::fprintf(out, "], \"end\": [%lld, %lld]}\n", static_cast<long long>(Now(CLOCK_REALTIME)),
               static_cast<long long>(Now(CLOCK_PROCESS_CPUTIME_ID)));
  std::fclose(out);
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  real(window);
  if (g_frames && g_frameCount < MaxFrames)
    g_frames[g_frameCount++] = {Now(CLOCK_REALTIME), Now(CLOCK_PROCESS_CPUTIME_ID), Now(CLOCK_THREAD_CPUTIME_ID),
                                g_ownAllocs.load(std::memory_order_relaxed)};
}

void* malloc(size_t n) {
  CountIfOwn();
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  CountIfOwn();
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
  CountIfOwn();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }

}  // extern "C"

void* operator new(size_t n) {
  CountIfOwn();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  CountIfOwn();
  return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
