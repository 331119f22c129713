// Writes the element-attribute lists of the npm package html-element-attributes
// as the text input of gen_maps.py. Run once by hand after changing the pinned
// version (see README.md); the build and the tests read only the text file.
import {createRequire} from 'node:module'
import {htmlElementAttributes} from 'html-element-attributes'

const require = createRequire(import.meta.url)
const version = require('html-element-attributes/package.json').version
const lines = [
  `# html-element-attributes ${version}: one element a line, then its attributes;`,
  '# "*" names the attributes every element takes.'
]
for (const element of Object.keys(htmlElementAttributes).sort()) {
  lines.push([element, ...htmlElementAttributes[element]].join(' '))
}
process.stdout.write(lines.join('\n') + '\n')
