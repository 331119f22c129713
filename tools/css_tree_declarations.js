// Reads a style sheet with css-tree and writes each declaration as one line
// "property<TAB>value<TAB>ok|refused" (css-tree's lexer.matchDeclaration
// verdict), or with --time N the seconds matchDeclaration takes over the
// sheet's declarations repeated N times. Custom properties are left out.
// Usage: NODE_PATH=/usr/share/nodejs node css_tree_declarations.js SHEET [--time N]
'use strict';
const fs = require('fs');
const csstree = require('css-tree');

const sheet = fs.readFileSync(process.argv[2], 'utf8');
const ast = csstree.parse(sheet, { parseValue: true, parseCustomProperty: false });
const declarations = [];
csstree.walk(ast, {
  visit: 'Declaration',
  enter(node) {
    if (node.property.startsWith('--')) return;
    declarations.push(node);
  },
});

if (process.argv[3] === '--time') {
  const copies = Number(process.argv[4] || 1);
  let checked = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < copies; ++i)
    for (const node of declarations) {
      csstree.lexer.matchDeclaration(node);
      ++checked;
    }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  console.log(`${checked} ${seconds}`);
} else {
  const out = [];
  for (const node of declarations) {
    const value = csstree.generate(node.value).replace(/[\t\n]/g, ' ');
    const verdict = csstree.lexer.matchDeclaration(node).error ? 'refused' : 'ok';
    out.push(`${node.property}\t${value}${node.important ? ' !important' : ''}\t${verdict}`);
  }
  process.stdout.write(out.join('\n') + '\n');
}
