#!/usr/bin/env bash
# The math label against KaTeX's renderToString on the same corpus (tex_corpus.json), one run each.
# Needs node and npm; KaTeX is installed once into build/katex. Build first: scripts/build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
export KATEX_DIR="${KATEX_DIR:-$root/build/katex}"
if [ ! -d "$KATEX_DIR/node_modules/katex" ]; then
  mkdir -p "$KATEX_DIR"
  npm install --silent --prefix "$KATEX_DIR" katex@0 >/dev/null
fi
node "$here/katex_time.cjs"
"$root/build/bench/bench_math_label" --benchmark_filter=BM_CorpusTypesetAll 2>/dev/null | grep median
