// Times KaTeX's renderToString over tex_corpus.json: every formula, and every formula of every
// paragraph (the prose between them is left as it is), typeset once per pass.
const fs = require("fs");
const path = require("path");
const katex = require(require.resolve("katex", { paths: [process.env.KATEX_DIR || __dirname] }));

const corpus = JSON.parse(fs.readFileSync(path.join(__dirname, "tex_corpus.json"), "utf8"));
const pieces = [...corpus.formulas];
for (const p of corpus.paragraphs) {
  const parts = p.split("$");
  for (let i = 1; i < parts.length; i += 2) pieces.push(parts[i]);
}

function pass() {
  let size = 0;
  for (const tex of pieces) size += katex.renderToString(tex, { throwOnError: false }).length;
  return size;
}

for (let i = 0; i < 50; i++) pass();  // let the JIT settle
const runs = [];
for (let r = 0; r < 5; r++) {
  const n = 40;
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < n; i++) pass();
  runs.push(Number(process.hrtime.bigint() - t0) / 1000 / n);
}
runs.sort((a, b) => a - b);
console.log(`katex ${katex.version} renderToString, whole corpus (${pieces.length} formulas): median ${runs[2].toFixed(1)} us`);
