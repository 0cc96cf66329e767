# Quick start: `make play` or `make test`. Both install whatever Debian packages are missing.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"

.PHONY: play test build configure deps clean bench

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
	@echo "== bench/compare.py"; $(XVFB) python3 bench/compare.py $(BUILD) $(if $(SIM_BASELINE),--sim-baseline "$(SIM_BASELINE)")

clean:
	rm -rf build
