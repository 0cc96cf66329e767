# Quick start: `make play` or `make test`. Both install whatever Debian packages are missing.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"

.PHONY: play test build configure deps clean bench fuzz soak

play: build
	$(BUILD)/mintfall

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

deps:
	@bash scripts/install-deps

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; $$b; done
	@echo "== bench/startup.sh"; $(XVFB) bash bench/startup.sh $(BUILD)/mintfall

# Every fuzz harness for FUZZ_SECONDS each (clang preset: libFuzzer with ASan and UBSan).
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1
fuzz: deps
	@[ -f build/clang/build.ninja ] || cmake --preset clang
	cmake --build --preset clang -j $(JOBS) --target fuzz_level fuzz_content fuzz_scenario fuzz_localization fuzz_prefs
	bash tests/fuzz/run.sh build/clang $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# 10,000 bot turns under ASan and UBSan, the field's invariants checked after every turn.
SOAK_TURNS ?= 10000
soak: deps
	@[ -f build/clang/build.ninja ] || cmake --preset clang
	cmake --build --preset clang -j $(JOBS) --target mintfall-soak
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp SDL_AUDIODRIVER=dummy \
	  build/clang/tools/soak/mintfall-soak --turns $(SOAK_TURNS)

clean:
	rm -rf build
