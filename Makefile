# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: deps build run test test-asan bench fuzz soak format clean screens balance

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/gunworks $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Runs every benchmark and writes docs/performance.md, each budget line against its benchmark
# (scripts/bench-report.py). The memory benchmark runs in a process of its own; the windowed budgets
# run the program in a window on Xvfb (scripts/window-bench.py), and say so when there is no Xvfb.
BENCH_REPETITIONS ?= 3
bench: build
	./build/default/gunworks_bench --benchmark_filter=-BM_MemoryHeadlessLateGame \
		--benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_report_aggregates_only=true \
		--benchmark_out=build/bench.json --benchmark_out_format=json $(ARGS)
	./build/default/gunworks_bench --benchmark_filter=BM_MemoryHeadlessLateGame \
		--benchmark_out=build/bench-memory.json --benchmark_out_format=json
	python3 scripts/window-bench.py build/bench-window.json
	python3 scripts/bench-report.py docs/performance.md build/bench.json build/bench-memory.json build/bench-window.json

# Every fuzz target for FUZZ_SECONDS on its kept corpus (scripts/fuzz.sh); needs clang, which
# `install-deps.sh --fuzz` installs. The default build does not.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# The built-in player over 200 seeds of every preset, and the passive and careless controls on Normal,
# in JOBS parallel games; writes docs/balance.md and its chart (scripts/balance.py).
# The system's Python, which has the Debian matplotlib.
BALANCE_SEEDS ?= 200
BALANCE_PYTHON ?= $(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3)
balance: build
	@bash scripts/install-deps.sh --balance
	$(BALANCE_PYTHON) scripts/balance.py --binary build/default/gunworks --seeds $(BALANCE_SEEDS) --jobs $(JOBS) \
		--out docs/balance.md

# The long soak: SOAK_GAMES autoplay games with the game's invariants checked after every frame
# (scripts/soak.sh). The normal test run plays a few short ones.
SOAK_GAMES ?= 1000
soak: build
	SOAK_GAMES=$(SOAK_GAMES) bash scripts/soak.sh

format:
	find engine game app tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

# Renders every screen kept in docs/screens (each script there, with the flags it needs).
screens: build
	scripts/render-screens.sh
