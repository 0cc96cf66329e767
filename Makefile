# Quick start: `make play` or `make test`. Both install whatever Debian packages are missing.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"
PREFIX ?= /usr/local
DEB_BUILD := build/deb

.PHONY: play test build configure deps clean bench install deb icons screenshots fuzz soak

# Builds only the game, not the tests and benchmarks.
play: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target mintfall
	$(BUILD)/mintfall

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

deps:
	@bash scripts/install-deps

# The programs, content, desktop entry, metainfo, icons and manual pages under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# build/deb/mintfall_<version>_<arch>.deb, from a build without tests, checked by lintian.
deb: deps
	@[ -f $(DEB_BUILD)/build.ninja ] || cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_INSTALL_PREFIX=/usr -DMINTFALL_TESTS=OFF -DMINTFALL_BENCH=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on error $(DEB_BUILD)/mintfall_*.deb

# Redraws packaging/icons/*/ with the game's renderer (needs GL: runs under xvfb-run).
icons: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target render_icon
	$(XVFB) cmake --build --preset $(PRESET) --target regenerate_icons

# Retakes docs/screenshots/ (the metainfo shows them) with the game's own --shot-on.
screenshots: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target mintfall
	@save=$$(mktemp -d) && trap 'rm -rf "$$save"' EXIT && \
	$(XVFB) $(BUILD)/mintfall --autoplay greedy --seed 1 --window 540x1170 --save-dir "$$save" \
	  --shot-on Start=docs/screenshots/start.png --shot-on ActionPhase=docs/screenshots/level.png \
	  --shot-on Finish=docs/screenshots/win.png

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; $$b; done
	@echo "== bench/startup.sh"; $(XVFB) bash bench/startup.sh $(BUILD)/mintfall
	@echo "== bench/compare.py"; $(XVFB) python3 bench/compare.py $(BUILD) $(if $(SIM_BASELINE),--sim-baseline "$(SIM_BASELINE)") $(if $(SIM_BASELINE_ROOT),--sim-baseline-root "$(SIM_BASELINE_ROOT)")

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
