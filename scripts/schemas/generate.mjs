#!/usr/bin/env node
// Regenerates the four completion schema files in data/common from the data files beside this script
// (and, for html.xml, from the HTML data packages named in package.json).
//
//   node generate.mjs           write data/common/*.xml
//   node generate.mjs --check   exit 1 when a committed file differs from what the data gives
//
// The files hold everything in attributes; see README.md for the layout the completion code reads.

import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
const outDir = resolve(here, '../../data/common');
const require = createRequire(import.meta.url);

const KIND_KEYS = [['events', 'event'], ['methods', 'method'], ['props', null], ['colls', 'coll']];
const QUOTED = 'q';   // values written between quotes (string arguments in script)
const PLAIN = 'u';    // values written as they are (the editor has already written the quotes, or none are needed)

class SchemaError extends Error {}
function fail(message) { throw new SchemaError(message); }

function readJson(name) {
    return JSON.parse(readFileSync(join(here, name), 'utf8'));
}

function byName(a, b) {
    const x = a.name.toLowerCase(), y = b.name.toLowerCase();
    return x < y ? -1 : x > y ? 1 : (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
}

// A value list given in the data: a name of a shared list, or {"q": [...]} / {"u": [...]} inline.
function parseValues(spec, where) {
    if (typeof spec === 'string') return { valType: spec };
    if (spec && typeof spec === 'object' && !Array.isArray(spec)) {
        const keys = Object.keys(spec);
        if (keys.length === 1 && (keys[0] === QUOTED || keys[0] === PLAIN) && Array.isArray(spec[keys[0]]))
            return { inline: { type: keys[0], values: spec[keys[0]] } };
    }
    fail(`${where}: a value list is a list name or {"q": [...]} or {"u": [...]}`);
}

// Builds the member list of one type or group from its data entry.
function parseMembers(entry, where) {
    const members = [];
    for (const [key, attType] of KIND_KEYS) {
        for (const name of entry[key] ?? []) members.push({ name, attType });
    }
    const values = entry.values ?? {};
    for (const [member, spec] of Object.entries(values)) {
        const found = members.filter((m) => m.name === member);
        if (found.length !== 1) fail(`${where}: values given for "${member}", which it has ${found.length} times`);
        Object.assign(found[0], parseValues(spec, `${where}.${member}`));
    }
    members.sort(byName);
    return members;
}

class Schema {
    constructor(file, header) {
        this.file = file;
        this.header = header;
        this.elements = [];      // {name, type, isShort, noclosing, nsp}
        this.directives = [];    // {name, type}
        this.complexTypes = new Map();
        this.groups = new Map();
        this.simpleTypes = new Map();
        this.typeKind = 'complexType';   // what an element's type names
        this.allowOverrides = false;     // a name may come again further up a group chain (no values)
    }

    addElement(element) { this.elements.push(element); }
    addDirective(name, type) { this.directives.push({ name, type }); }

    addSet(map, kind, name, refs, members) {
        if (map.has(name)) fail(`${this.file}: ${kind} "${name}" defined twice`);
        map.set(name, { name, refs: refs ?? [], members });
    }
    addComplexType(name, refs, members) { this.addSet(this.complexTypes, 'complexType', name, refs, members); }
    addGroup(name, refs, members) { this.addSet(this.groups, 'attributeGroup', name, refs, members); }
    addSimpleType(name, type, values) {
        if (this.simpleTypes.has(name)) fail(`${this.file}: simpleType "${name}" defined twice`);
        this.simpleTypes.set(name, { name, type, values });
    }

    // The attributes a type offers: its own, then each referenced group's, depth first.
    closure(set, seen = []) {
        if (seen.includes(set.name)) fail(`${this.file}: group cycle ${[...seen, set.name].join(' > ')}`);
        let all = set.members.map((m) => ({ ...m, from: set.name }));
        for (const ref of set.refs) {
            const group = this.groups.get(ref);
            if (!group) fail(`${this.file}: "${set.name}" refers to the missing group "${ref}"`);
            all = all.concat(this.closure(group, [...seen, set.name]));
        }
        return all;
    }

    validate() {
        const checkName = (name, where) => {
            if (typeof name !== 'string' || name === '' || name.trim() !== name || /[,'"<>&]/.test(name))
                fail(`${this.file}: ${where}: unusable name ${JSON.stringify(name)}`);
        };
        const types = this.typeKind === 'complexType' ? this.complexTypes : this.groups;
        const seenElements = new Set();
        for (const e of this.elements) {
            checkName(e.name, 'element');
            if (!types.has(e.type)) fail(`${this.file}: element "${e.name}" has the missing type "${e.type}"`);
            if (!e.isShort && !this.allowOverrides) {
                const key = e.name.toLowerCase();
                if (seenElements.has(key)) fail(`${this.file}: element "${e.name}" listed twice`);
                seenElements.add(key);
            }
        }
        for (const d of this.directives) {
            checkName(d.name, 'directive');
            if (!this.complexTypes.has(d.type)) fail(`${this.file}: directive "${d.name}" has the missing type "${d.type}"`);
        }
        for (const set of [...this.complexTypes.values(), ...this.groups.values()]) {
            checkName(set.name, 'type');
            const all = this.closure(set);
            const seen = new Map();
            for (const m of all) {
                checkName(m.name, `${set.name}`);
                if (m.valType !== undefined && !this.simpleTypes.has(m.valType))
                    fail(`${this.file}: ${m.from}.${m.name} names the missing value list "${m.valType}"`);
                if (m.inline) this.checkValues(m.inline.values, `${m.from}.${m.name}`);
                const before = seen.get(m.name);
                if (before) {
                    const withValues = before.valType || before.inline || m.valType || m.inline;
                    if (!this.allowOverrides || withValues)
                        fail(`${this.file}: "${m.name}" comes twice in ${set.name} (${before.from}, ${m.from})`);
                } else {
                    seen.set(m.name, m);
                }
            }
        }
        for (const st of this.simpleTypes.values()) {
            checkName(st.name, 'simpleType');
            this.checkValues(st.values, st.name);
        }
    }

    checkValues(values, where) {
        if (!Array.isArray(values) || values.length === 0) fail(`${this.file}: ${where}: empty value list`);
        const seen = new Set();
        for (const v of values) {
            if (typeof v !== 'string' || v === '' || v.trim() !== v || /[,<>&"]/.test(v))
                fail(`${this.file}: ${where}: unusable value ${JSON.stringify(v)}`);
            if (seen.has(v)) fail(`${this.file}: ${where}: value "${v}" twice`);
            seen.add(v);
        }
        if (values.length > 1 && values.some((v) => v.startsWith('sel!')))
            fail(`${this.file}: ${where}: a preset (sel!) must be the only value of its list`);
    }

    toXml() {
        const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
        const attrs = (pairs) => pairs.filter(([, v]) => v !== undefined && v !== false)
            .map(([k, v]) => ` ${k}="${esc(String(v))}"`).join('');
        const lines = ['<?xml version="1.0" encoding="UTF-8"?>', `<!-- ${this.header} -->`,
            '<!-- Generated by scripts/schemas/generate.mjs: change the data there, not this file. -->', '<elements>'];
        const enumLines = (type, values, indent) => [
            `${indent}<enum type="${type}">`,
            ...values.map((v) => `${indent}  <item name="${esc(v)}"/>`),
            `${indent}</enum>`];
        for (const e of this.elements) {
            lines.push(`  <element${attrs([['name', e.name], ['type', e.type], ['isShort', e.isShort ? 'true' : undefined],
                ['noclosing', e.noclosing ? 'true' : undefined], ['nsp', e.nsp]])}/>`);
        }
        for (const d of this.directives) lines.push(`  <direlement${attrs([['name', d.name], ['type', d.type]])}/>`);
        const writeSet = (tag, set) => {
            // An empty set is written as an empty element: blank text inside one would survive the loader's
            // blank stripping and end up in the lists.
            if (set.members.length === 0 && set.refs.length === 0) {
                lines.push(`  <${tag} name="${esc(set.name)}"/>`);
                return;
            }
            lines.push(`  <${tag} name="${esc(set.name)}">`);
            for (const m of set.members) {
                const head = `    <attribute${attrs([['name', m.name], ['attType', m.attType ?? undefined], ['valType', m.valType]])}`;
                if (!m.inline) { lines.push(`${head}/>`); continue; }
                lines.push(`${head}>`, '      <simpleType>', ...enumLines(m.inline.type, m.inline.values, '        '),
                    '      </simpleType>', '    </attribute>');
            }
            for (const ref of set.refs) lines.push(`    <attributeGroup ref="${esc(ref)}"/>`);
            lines.push(`  </${tag}>`);
        };
        for (const set of this.complexTypes.values()) writeSet('complexType', set);
        for (const set of this.groups.values()) writeSet('attributeGroup', set);
        for (const st of this.simpleTypes.values()) {
            lines.push(`  <simpleType name="${esc(st.name)}">`, ...enumLines(st.type, st.values, '    '), '  </simpleType>');
        }
        lines.push('</elements>', '');
        return lines.join('\n');
    }
}

// ---------------------------------------------------------------------------------------------
// html.xml: tags from the HTML data packages and html.json.

async function buildHtml() {
    const data = readJson('html.json');
    const { htmlElementAttributes } = await import('html-element-attributes');
    const { htmlVoidElements } = await import('html-void-elements');
    const { htmlEventAttributes } = await import('html-event-attributes');
    const { enumeratedAttributes } = await import('html-enumerated-attributes');
    const current = require('@webref/elements/html.json').elements.filter((e) => !e.obsolete).map((e) => e.name);

    const names = [...new Set([...data.html401Elements, ...current])].sort();
    const schema = new Schema('html.xml', 'HTML tags: HTML 4.01 and the current HTML elements, their attributes, events and values.');
    const globals = [...htmlElementAttributes['*']].sort();
    const windowEvents = new Set(data.windowEvents);
    const events = htmlEventAttributes.filter((e) => !windowEvents.has(e)).sort();
    const noEvents = new Set(data.noEventElements);
    const withWindowEvents = new Set(data.windowEventElements);
    const voids = new Set([...htmlVoidElements, ...(data.extraVoidElements ?? [])]);
    const booleans = new Set(data.booleanAttributes);

    // Values: html.json first, then the enumerated-attributes package, then the boolean attributes.
    const ignored = new Set((data.ignorePackageEnumerations ?? []).map((i) => `${i.attribute}|${i.element}`));
    const packaged = [];
    for (const [attribute, defs] of Object.entries(enumeratedAttributes)) {
        const list = Array.isArray(defs) ? defs : [defs];
        for (const def of list) {
            const elements = def.selector ? def.selector.split(',').map((s) => s.trim()) : ['*'];
            const values = [];
            for (const state of def.states) {
                const value = Array.isArray(state) ? state.find((s) => s) : state;
                if (value && !values.includes(value)) values.push(value);
            }
            const name = list.length > 1 || def.selector ? `${attribute}.${elements[0]}` : attribute;
            packaged.push({ name, attributes: [attribute], elements, values });
        }
    }
    const used = new Set();
    const valuesFor = (attribute, owner) => {
        for (const e of data.enumerations) {
            if (e.attributes.includes(attribute) && (e.elements.includes(owner) || e.elements.includes('*'))) {
                used.add(`${e.name}|${attribute}|${owner}`);
                return { valType: e.name, values: e.values };
            }
        }
        for (const e of packaged) {
            if (ignored.has(`${attribute}|${owner}`)) break;
            if (e.attributes.includes(attribute) && e.elements.includes(owner)) {
                let name = e.name;
                if (data.enumerations.some((h) => h.name === name)) name += '.list';
                return { valType: name, values: e.values };
            }
        }
        if (booleans.has(attribute)) return { inline: { type: PLAIN, values: [`sel!${attribute}`] } };
        return {};
    };
    const member = (name, owner, attType) => {
        const v = attType ? {} : valuesFor(name, owner);
        if (v.valType && !schema.simpleTypes.has(v.valType)) schema.addSimpleType(v.valType, PLAIN, v.values);
        return { name, attType, valType: v.valType, inline: v.inline };
    };

    for (const name of names) {
        schema.addElement({ name, type: name, noclosing: voids.has(name) });
    }
    for (const name of data.shortList) {
        if (!names.includes(name)) fail(`html.json: short list names the unknown tag "${name}"`);
        schema.addElement({ name, type: name, isShort: true, noclosing: voids.has(name) });
    }
    for (const name of names) {
        const own = [...new Set([...(htmlElementAttributes[name] ?? []), ...(data.extraAttributes[name] ?? [])])]
            .filter((a) => !globals.includes(a)).sort();
        const refs = ['globalAttributes'];
        if (!noEvents.has(name)) refs.push('events');
        if (withWindowEvents.has(name)) refs.push('windowEvents');
        schema.addComplexType(name, refs, own.map((a) => member(a, name)));
    }
    schema.addGroup('globalAttributes', [], globals.map((a) => member(a, '*')));
    schema.addGroup('events', [], events.map((e) => member(e, '*', 'event')));
    schema.addGroup('windowEvents', [], [...windowEvents].sort().map((e) => member(e, '*', 'event')));

    for (const e of data.enumerations) {
        for (const el of e.elements) {
            if (el !== '*' && !e.attributes.some((a) => used.has(`${e.name}|${a}|${el}`)))
                console.warn(`html.json: list "${e.name}" is given for ${el}, which has none of ${e.attributes.join(', ')}`);
        }
    }
    return schema;
}

// ---------------------------------------------------------------------------------------------
// asp.xml: ASP, ADO, scripting and mail objects from asp.json.

function addValueTypes(schema, valueTypes, file) {
    for (const [name, spec] of Object.entries(valueTypes ?? {})) {
        const v = parseValues(spec, `${file} valueTypes.${name}`);
        if (!v.inline) fail(`${file}: valueTypes.${name} must list its values`);
        schema.addSimpleType(name, v.inline.type, v.inline.values);
    }
}

function buildAsp() {
    const data = readJson('asp.json');
    const schema = new Schema('asp.xml', 'ASP objects: the server objects, ADO, the scripting runtime and the mail objects, with their members.');
    addValueTypes(schema, data.valueTypes, 'asp.json');
    for (const g of data.groups ?? []) schema.addGroup(g.name, g.refs, parseMembers(g, `asp.json ${g.name}`));
    const shorts = [];
    for (const o of data.objects) {
        const type = o.type ?? o.names[0];
        schema.addComplexType(type, o.refs, parseMembers(o, `asp.json ${type}`));
        for (const name of o.names) schema.addElement({ name, type });
        if (o.short) shorts.push({ name: o.names[0], type, isShort: true });
    }
    shorts.forEach((e) => schema.addElement(e));
    return schema;
}

// ---------------------------------------------------------------------------------------------
// aspdotnet.xml: server controls, their sub-tags and the page directives from aspdotnet.json.

function buildAspNet() {
    const data = readJson('aspdotnet.json');
    const schema = new Schema('aspdotnet.xml',
        'ASP.NET server controls (written after "asp:"), the tags inside them (offered after "<") and the page directives.');
    addValueTypes(schema, data.valueTypes, 'aspdotnet.json');
    for (const g of data.groups) schema.addGroup(g.name, g.refs, parseMembers(g, `aspdotnet.json ${g.name}`));
    const addEntries = (entries, isShort) => {
        for (const c of entries) {
            const names = c.names ?? [c.name];
            const type = c.type ?? names[0];
            schema.addComplexType(type, c.refs, parseMembers(c, `aspdotnet.json ${type}`));
            for (const name of names) schema.addElement({ name, type, isShort });
        }
    };
    addEntries(data.controls, false);
    addEntries(data.subtags, true);
    for (const d of data.directives) {
        const type = `${d.name}Directive`;
        schema.addComplexType(type, d.refs, parseMembers(d, `aspdotnet.json ${type}`));
        schema.addDirective(d.name, type);
    }
    return schema;
}

// ---------------------------------------------------------------------------------------------
// aspdotnettps.xml: .NET types by namespace from aspdotnettps.json. Each type is an element with its
// namespace; its members are the attributeGroup named by its full name, which includes its base type's.

function buildTypes() {
    const data = readJson('aspdotnettps.json');
    const schema = new Schema('aspdotnettps.xml', '.NET types of the common namespaces with their members.');
    schema.typeKind = 'attributeGroup';
    schema.allowOverrides = true;
    const full = new Map();   // simple name -> [full names]
    for (const ns of data.namespaces) for (const t of ns.types) {
        const f = `${ns.name}.${t.name}`;
        full.set(t.name, [...(full.get(t.name) ?? []), f]);
    }
    const resolveType = (name, ns, where) => {
        if (name.includes('.')) return name;
        const local = `${ns}.${name}`;
        const candidates = full.get(name) ?? [];
        if (candidates.includes(local)) return local;
        if (candidates.length === 1) return candidates[0];
        fail(`aspdotnettps.json: ${where}: "${name}" is ${candidates.length ? 'ambiguous' : 'unknown'}`);
    };
    const enums = new Map();
    for (const ns of data.namespaces) for (const t of ns.types) if (t.enum) enums.set(`${ns.name}.${t.name}`, t);
    const enumList = (fullName) => {
        const listName = `${fullName}.Values`;
        if (!schema.simpleTypes.has(listName)) {
            const t = enums.get(fullName);
            schema.addSimpleType(listName, PLAIN, t.enum.map((v) => `${t.name}.${v}`));
        }
        return listName;
    };
    for (const ns of data.namespaces) {
        for (const t of ns.types) {
            const name = `${ns.name}.${t.name}`;
            schema.addElement({ name: t.name, type: name, nsp: ns.name });
            let members;
            if (t.enum) {
                members = t.enum.map((v) => ({ name: v, attType: null }));
                members.sort(byName);
            } else {
                // A member whose values are an enumeration type of the data lists that type's values.
                const values = {};
                for (const [m, spec] of Object.entries(t.values ?? {})) {
                    values[m] = typeof spec === 'string' ? enumList(resolveType(spec, ns.name, `${name}.${m}`)) : spec;
                }
                members = parseMembers({ ...t, values }, `aspdotnettps.json ${name}`);
            }
            const refs = t.base ? [resolveType(t.base, ns.name, `${name} base`)] : [];
            schema.addGroup(name, refs, members);
        }
    }
    return schema;
}

// ---------------------------------------------------------------------------------------------

async function main() {
    const check = process.argv.includes('--check');
    const schemas = [await buildHtml(), buildAsp(), buildAspNet(), buildTypes()];
    let stale = 0;
    for (const schema of schemas) {
        schema.validate();
        const xml = schema.toXml();
        const target = join(outDir, schema.file);
        if (check) {
            let old = '';
            try { old = readFileSync(target, 'utf8'); } catch { /* missing counts as stale */ }
            if (old !== xml) { console.error(`${schema.file} is not what the data gives`); stale++; }
            continue;
        }
        // Written beside the target and renamed over it, so an interrupted run leaves the old file whole.
        writeFileSync(`${target}.tmp`, xml);
        renameSync(`${target}.tmp`, target);
        const counts = `${schema.elements.length} elements, ${schema.directives.length} directives, ` +
            `${schema.complexTypes.size} complexTypes, ${schema.groups.size} attributeGroups, ${schema.simpleTypes.size} simpleTypes`;
        console.log(`${schema.file}: ${counts}`);
    }
    if (stale) process.exit(1);
}

main().catch((e) => {
    console.error(e instanceof SchemaError ? `generate: ${e.message}` : e);
    process.exit(1);
});
