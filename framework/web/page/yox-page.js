// The page's side of the web backend (framework/web/Page.cpp): draws the windows, controls and
// menus the backend describes, and queues what the user does for the backend's loop. Nothing
// here calls into the program: a handler only queues, and the loop that waits takes it.
'use strict';

const yoxPage = (() => {
  const FRAME = 3; // each border of a window's frame
  const TITLE = 18; // its title bar
  const SC_MINIMIZE = 0xf020;
  const SC_CLOSE = 0xf060;
  const SC_RESTORE = 0xf120;
  // The page's key codes (Page.h): the dialog's keys as DialogKey numbers them, then the list's.
  const KEYS = {
    Tab: 1, Escape: 2, Enter: 3, ' ': 4, F1: 5, F4: 6, F10: 7, ContextMenu: 8,
    ArrowLeft: 9, ArrowRight: 10, ArrowUp: 11, ArrowDown: 12,
    Home: 100, End: 101, PageUp: 102, PageDown: 103,
  };
  const LETTER = 13;
  const decoder = new TextDecoder('windows-1252');

  const items = new Map(); // handle -> {el, kind, win, ...}
  let nextHandle = 1;
  const queue = [];
  let waiter = null;
  const shown = []; // windows in the order they were shown; the last takes the input
  let menu = null; // the open menu: {menu, items, focusBefore}
  let box = null; // the open message box
  const icons = [null];

  const desk = () => document.getElementById('yox-desk');

  function post(type, target, a = 0, b = 0, c = 0, d = 0, e = 0) {
    const event = [type, target, a, b, c, d, e];
    yoxPage.postedAt = performance.now();
    if (waiter) {
      const w = waiter;
      waiter = null;
      w(event);
    } else {
      queue.push(event);
    }
  }

  function next() {
    if (queue.length) return Promise.resolve(queue.shift());
    yoxPage.waitingSince = performance.now();
    return new Promise((resolve) => { waiter = resolve; });
  }

  function text(heap, ptr, n) {
    return n ? decoder.decode(heap.subarray(ptr, ptr + n)) : '';
  }

  // A caption with its mnemonic underlined.
  function setCaption(el, caption, underline) {
    el.textContent = '';
    if (underline < 0 || underline >= caption.length) {
      el.textContent = caption;
      return;
    }
    el.append(caption.slice(0, underline));
    const u = document.createElement('u');
    u.textContent = caption[underline];
    el.append(u, caption.slice(underline + 1));
  }

  function handleOf(el) {
    for (let node = el; node; node = node.parentElement)
      if (node.dataset && node.dataset.yoxHandle) return Number(node.dataset.yoxHandle);
    return 0;
  }

  function inputWindow() {
    if (box) return null;
    for (let i = shown.length - 1; i >= 0; --i)
      if (!shown[i].el.inert) return shown[i];
    return null;
  }

  // ---- windows ----------------------------------------------------------------------------

  // A window's frame with its title bar, as the page draws every window and box.
  function frame(cls, role, caption) {
    const el = document.createElement('div');
    el.className = cls;
    el.setAttribute('role', role);
    el.setAttribute('aria-label', caption);
    const title = document.createElement('div');
    title.className = 'yox-title';
    const name = document.createElement('span');
    name.className = 'yox-caption';
    name.textContent = caption;
    title.append(name);
    el.append(title);
    return { el, title };
  }

  function newWindow(caption, width, height, owner, minimizeBox) {
    const handle = nextHandle++;
    const { el, title } = frame('yox-window', 'dialog', caption);
    el.hidden = true;
    el.dataset.yoxHandle = handle;
    const icon = document.createElement('img');
    icon.className = 'yox-title-icon';
    icon.alt = '';
    icon.hidden = true;
    title.prepend(icon);
    const win = { handle, el, kind: 'window', title, icon, client: null, lastFocus: null,
                  pendingFocus: null, owner };
    if (minimizeBox) {
      const min = titleButton('yox-min', 'Minimize', SC_MINIMIZE, win);
      title.append(min);
    }
    title.append(titleButton('yox-close', 'Close', SC_CLOSE, win));
    const client = document.createElement('div');
    client.className = 'yox-client';
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    win.client = client;
    el.append(client);
    // The system menu: a right click on the window's background or its title bar, or a click
    // on its icon; a minimized window's title bar restores it.
    el.addEventListener('mousedown', (e) => {
      if (e.button === 2 && (e.target === client || title.contains(e.target)) &&
          !e.target.closest('button')) {
        e.preventDefault();
        post(5, handle, e.clientX, e.clientY);
      } else if (e.button === 0 && e.target === icon) {
        e.preventDefault();
        const r = icon.getBoundingClientRect();
        post(5, handle, Math.round(r.left), Math.round(r.bottom));
      } else if (e.button === 0 && (e.target === client || e.target === el)) {
        e.preventDefault(); // the background takes no focus
      }
    });
    title.addEventListener('dblclick', (e) => {
      if (!e.target.closest('button') && el.classList.contains('yox-minimized'))
        post(4, handle, SC_RESTORE);
    });
    el.addEventListener('contextmenu', (e) => e.preventDefault());
    el.addEventListener('focusin', (e) => {
      if (e.target.dataset.yoxHandle && e.target !== el) win.lastFocus = e.target;
    });
    items.set(handle, win);
    desk().append(el);
    return handle;
  }

  function titleButton(cls, label, command, win) {
    const b = document.createElement('button');
    b.className = cls;
    b.tabIndex = -1;
    b.setAttribute('aria-label', label);
    b.addEventListener('mousedown', (e) => e.preventDefault()); // the focus stays where it is
    b.addEventListener('click', () => post(4, win.handle, command));
    return b;
  }

  function destroyWindow(handle) {
    const win = items.get(handle);
    if (!win) return;
    const i = shown.indexOf(win);
    if (i >= 0) shown.splice(i, 1);
    for (const [h, item] of items) if (item.win === win) items.delete(h);
    items.delete(handle);
    win.el.remove();
  }

  function showWindow(handle, x, y) {
    const win = items.get(handle);
    win.el.style.left = x + 'px';
    win.el.style.top = y + 'px';
    win.el.hidden = false;
    const i = shown.indexOf(win);
    if (i >= 0) shown.splice(i, 1);
    shown.push(win);
    if (win.pendingFocus) {
      const f = win.pendingFocus;
      win.pendingFocus = null;
      f.focus();
    }
    if (!yoxPage.shownAt) yoxPage.shownAt = performance.now();
  }

  function hideWindow(handle) {
    const win = items.get(handle);
    if (!win) return;
    win.el.hidden = true;
    const i = shown.indexOf(win);
    if (i >= 0) shown.splice(i, 1);
  }

  function setInert(handle, inert) {
    const win = items.get(handle);
    if (!win) return;
    win.el.inert = inert;
    win.el.classList.toggle('yox-inactive', inert);
    if (!inert && win.lastFocus && win.el.contains(win.lastFocus)) win.lastFocus.focus();
  }

  function setMinimized(handle, minimized) {
    const win = items.get(handle);
    win.el.classList.toggle('yox-minimized', minimized);
    win.client.hidden = minimized;
    if (minimized) {
      win.el.focus();
    } else if (win.lastFocus) {
      win.lastFocus.focus();
    }
  }

  function viewportWidth() { return desk().clientWidth; }
  function viewportHeight() { return desk().clientHeight; }

  // Whether every one-line caption of the window fits its button in the dialog font at
  // `points`, as this page measures text (the stand-in face's advances are its own), and the
  // size the core's rule chose from these answers.
  const measure = document.createElement('canvas').getContext('2d');
  function captionsFit(handle, points) {
    const win = items.get(handle);
    measure.font = `${points}pt ${getComputedStyle(win.client).fontFamily}`;
    return [...items.values()].every((i) => i.win !== win || i.kind !== 'button' ||
                                           i.multiline ||
                                           measure.measureText(i.el.textContent).width <=
                                               i.width - 6);
  }

  function setFontSize(handle, points) {
    items.get(handle).client.style.fontSize = points + 'pt';
  }

  // ---- controls ---------------------------------------------------------------------------

  const KINDS = ['button', 'static', 'icon', 'group', 'list'];

  function newControl(winHandle, kind, id, x, y, w, h, caption, underline, name, description, flags) {
    const win = items.get(winHandle);
    const handle = nextHandle++;
    const item = { handle, win, kind: KINDS[kind], width: w, height: h, enabled: true,
                   multiline: !!(flags & 1), rows: [], selected: -1 };
    let el;
    switch (item.kind) {
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        if (item.multiline) el.classList.add('yox-multiline');
        setCaption(el, caption, underline);
        if (name !== caption) el.setAttribute('aria-label', name);
        el.addEventListener('mousedown', (e) => {
          if (e.button !== 0) return;
          if (!item.enabled) e.preventDefault();
          else el.focus();
        });
        el.addEventListener('click', () => { if (item.enabled) post(1, handle); });
        break;
      case 'list':
        el = document.createElement('div');
        el.setAttribute('role', 'listbox');
        el.setAttribute('aria-label', name);
        el.addEventListener('mousedown', (e) => {
          e.preventDefault();
          if (e.button !== 0 || !item.enabled) return;
          el.focus();
          const row = e.target.closest('[role=option]');
          if (row) post(2, handle, [...el.children].indexOf(row));
        });
        break;
      case 'icon':
        el = document.createElement('img');
        el.alt = name;
        el.setAttribute('role', 'img');
        break;
      case 'group':
        el = document.createElement('div');
        el.setAttribute('role', 'group');
        el.setAttribute('aria-label', name);
        el.append(document.createElement('span'));
        setCaption(el.firstChild, caption, underline);
        break;
      default:
        el = document.createElement('div');
        if (flags & 2) {
          el.classList.add('yox-sunken');
          // A pane that shows changing text: named by its text, or by what it is while empty.
          el.setAttribute('role', 'note');
          el.id = `yox-pane-${handle}`;
          if (description) el.setAttribute('aria-description', description);
          el.textContent = caption;
          updatePaneName(el, description);
        } else {
          setCaption(el, caption, underline);
        }
        item.description = description;
        break;
    }
    el.classList.add('yox-' + item.kind);
    el.dataset.yoxHandle = handle;
    el.dataset.yoxId = id;
    if (item.kind === 'button' || item.kind === 'list') el.tabIndex = -1;
    Object.assign(el.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
    item.el = el;
    win.client.append(el);
    items.set(handle, item);
    return handle;
  }

  // Named by what it is while it shows nothing, else by its own text, which the browser
  // reads only when asked: a pane that grows a line at a time costs nothing more.
  function updatePaneName(el, description) {
    const empty = !el.firstChild;
    if (empty === el.hasAttribute('aria-label')) return;
    if (empty) {
      el.removeAttribute('aria-labelledby');
      el.setAttribute('aria-label', description || '');
    } else {
      el.removeAttribute('aria-label');
      el.setAttribute('aria-labelledby', el.id);
    }
  }

  function setText(handle, value, underline) {
    const item = items.get(handle);
    if (!item) return;
    if (item.kind === 'window') {
      item.title.querySelector('.yox-caption').textContent = value;
      item.el.setAttribute('aria-label', value);
    } else if (item.kind === 'group') {
      setCaption(item.el.firstChild, value, underline);
    } else if (item.el.classList.contains('yox-sunken')) {
      item.el.textContent = value;
      updatePaneName(item.el, item.description);
    } else {
      setCaption(item.el, value, underline);
    }
  }

  function appendText(handle, tail) {
    const item = items.get(handle);
    if (!item) return;
    item.el.append(tail);
    if (item.el.classList.contains('yox-sunken')) updatePaneName(item.el, item.description);
  }

  function setEnabled(handle, enabled) {
    const item = items.get(handle);
    if (!item) return;
    item.enabled = enabled;
    // Marked, not disabled: a control that disables itself keeps the focus, as on the desktop.
    item.el.classList.toggle('yox-disabled', !enabled);
    if (enabled) item.el.removeAttribute('aria-disabled');
    else item.el.setAttribute('aria-disabled', 'true');
  }

  function focus(handle) {
    const item = items.get(handle);
    if (!item) return;
    if (item.win.el.hidden) item.win.pendingFocus = item.el;
    else item.el.focus();
  }

  function listInsert(handle, index, value) {
    const item = items.get(handle);
    const row = document.createElement('div');
    row.setAttribute('role', 'option');
    row.setAttribute('aria-selected', 'false');
    row.id = `yox-row-${handle}-${nextHandle++}`;
    row.textContent = value;
    item.el.insertBefore(row, item.el.children[index] || null);
  }

  function listSelect(handle, index) {
    const item = items.get(handle);
    for (const row of item.el.children) {
      row.setAttribute('aria-selected', 'false');
      row.classList.remove('yox-selected');
    }
    const row = item.el.children[index];
    if (row) {
      row.setAttribute('aria-selected', 'true');
      row.classList.add('yox-selected');
      item.el.setAttribute('aria-activedescendant', row.id);
      row.scrollIntoView({ block: 'nearest' });
    } else {
      item.el.removeAttribute('aria-activedescendant');
    }
  }

  function listRowsShown(handle) {
    const item = items.get(handle);
    const row = item.el.firstElementChild;
    return row ? Math.max(1, Math.floor(item.el.clientHeight / row.offsetHeight)) : 1;
  }

  // ---- icons ------------------------------------------------------------------------------

  function newIcon(width, height, argb) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    const image = ctx.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
      const p = argb[i];
      image.data[4 * i] = (p >>> 16) & 255;
      image.data[4 * i + 1] = (p >>> 8) & 255;
      image.data[4 * i + 2] = p & 255;
      image.data[4 * i + 3] = (p >>> 24) & 255;
    }
    ctx.putImageData(image, 0, 0);
    icons.push(canvas.toDataURL());
    return icons.length - 1;
  }

  function setWindowIcon(handle, icon) {
    const win = items.get(handle);
    if (!win || !icons[icon]) return;
    win.icon.src = icons[icon];
    win.icon.hidden = false;
  }

  function setStaticIcon(handle, icon) {
    const item = items.get(handle);
    if (item && icons[icon]) item.el.src = icons[icon];
  }

  // ---- menus ------------------------------------------------------------------------------

  const menus = [null];

  function newMenu(winHandle) {
    const el = document.createElement('div');
    el.className = 'yox-menu';
    el.setAttribute('role', 'menu');
    el.setAttribute('aria-label', 'System'); // as the platform names a window's menu
    el.hidden = true;
    menus.push({ el, win: winHandle, entries: [] });
    return menus.length - 1;
  }

  function menuAppend(handle, id, caption, underline, shortcut, separator) {
    const m = menus[handle];
    const el = document.createElement('div');
    if (separator) {
      el.setAttribute('role', 'separator');
      el.className = 'yox-menu-separator';
    } else {
      el.setAttribute('role', 'menuitem');
      el.tabIndex = -1;
      el.className = 'yox-menu-item';
      const label = document.createElement('span');
      setCaption(label, caption, underline);
      el.append(label);
      if (shortcut) {
        const key = document.createElement('span');
        key.className = 'yox-menu-key';
        key.textContent = shortcut;
        el.append(key);
        el.setAttribute('aria-keyshortcuts', shortcut);
      }
      el.addEventListener('mousedown', (e) => e.preventDefault());
      el.addEventListener('click', () => choose(entry));
      el.addEventListener('mousemove', () => { if (entry.enabled) el.focus(); });
    }
    const entry = { id, el, separator, enabled: true,
                    mnemonic: underline >= 0 ? caption[underline].toUpperCase() : '' };
    m.entries.push(entry);
    m.el.append(el);
  }

  function menuEnable(handle, id, enabled) {
    for (const entry of menus[handle].entries) {
      if (entry.id !== id || entry.separator) continue;
      entry.enabled = enabled;
      entry.el.classList.toggle('yox-disabled', !enabled);
      if (enabled) entry.el.removeAttribute('aria-disabled');
      else entry.el.setAttribute('aria-disabled', 'true');
    }
  }

  function menuOpen(handle, x, y, byKey) {
    closeMenu();
    const m = menus[handle];
    const win = items.get(m.win);
    if (!win) return;
    if (byKey) {
      const r = win.el.getBoundingClientRect();
      x = r.left + FRAME;
      y = r.top + FRAME + TITLE;
    }
    document.body.append(m.el);
    m.el.hidden = false;
    m.el.style.left = x + 'px';
    m.el.style.top = y + 'px';
    menu = { m, focusBefore: document.activeElement };
    // Opened by a key, it starts on its first item that can be chosen; by the mouse, on the
    // menu itself, so that the keys still have a place in it.
    const first = m.entries.find((e) => !e.separator && e.enabled);
    if (byKey && first) first.el.focus();
    else {
      m.el.tabIndex = -1;
      m.el.focus();
    }
  }

  function closeMenu() {
    if (!menu) return;
    const { m, focusBefore } = menu;
    menu = null;
    m.el.hidden = true;
    if (focusBefore && document.contains(focusBefore)) focusBefore.focus();
  }

  // The item chosen goes to the window as its system command once the menu has closed.
  function choose(entry) {
    if (!menu || !entry.enabled) return;
    const win = menu.m.win;
    closeMenu();
    post(4, win, entry.id);
  }

  function menuKey(e) {
    const entries = menu.m.entries.filter((x) => !x.separator && x.enabled);
    const at = entries.findIndex((x) => x.el === document.activeElement);
    e.preventDefault();
    e.stopPropagation();
    switch (e.key) {
      case 'ArrowDown':
        if (entries.length) entries[(at + 1) % entries.length].el.focus();
        return;
      case 'ArrowUp':
        if (entries.length) entries[(at - 1 + entries.length * 2) % entries.length].el.focus();
        return;
      case 'Home':
        if (entries.length) entries[0].el.focus();
        return;
      case 'End':
        if (entries.length) entries[entries.length - 1].el.focus();
        return;
      case 'Enter':
      case ' ':
        if (at >= 0) choose(entries[at]);
        return;
      case 'Escape':
      case 'Tab':
        closeMenu();
        return;
      case 'Alt':
      case 'Shift':
      case 'Control':
        return;
      default: {
        const letter = e.key.length === 1 ? e.key.toUpperCase() : '';
        const found = letter && entries.find((x) => x.mnemonic === letter);
        if (found) choose(found);
        else if (e.altKey || e.key === 'F10') closeMenu();
      }
    }
  }

  document.addEventListener('mousedown', (e) => {
    if (menu && !menu.m.el.contains(e.target)) closeMenu();
  }, true);

  // ---- the message box --------------------------------------------------------------------

  function messageBox(caption, message) {
    const { el } = frame('yox-window yox-box', 'alertdialog', caption);
    const client = document.createElement('div');
    client.className = 'yox-box-client';
    const p = document.createElement('p');
    p.textContent = message;
    p.id = 'yox-box-text';
    el.setAttribute('aria-describedby', p.id);
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', closeBox);
    client.append(p, ok);
    el.append(client);
    const over = shown.filter((w) => !w.el.inert);
    for (const w of over) w.el.inert = true;
    box = { el, over, focusBefore: document.activeElement };
    desk().append(el);
    const r = el.getBoundingClientRect();
    const d = desk().getBoundingClientRect();
    el.style.left = Math.max(0, Math.round((d.width - r.width) / 2)) + 'px';
    el.style.top = Math.max(0, Math.round((d.height - r.height) / 2)) + 'px';
    ok.focus();
  }

  function closeBox() {
    if (!box) return;
    const { el, over, focusBefore } = box;
    box = null;
    el.remove();
    for (const w of over) w.el.inert = false;
    if (focusBefore && document.contains(focusBefore)) focusBefore.focus();
    post(6, 0);
  }

  // ---- keys -------------------------------------------------------------------------------

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  document.addEventListener('keydown', (e) => {
    if (menu) {
      menuKey(e);
      return;
    }
    if (box) {
      if (['Enter', 'Escape', ' ', 'Tab'].includes(e.key)) {
        e.preventDefault();
        if (e.key !== 'Tab' && !e.repeat) closeBox();
      }
      return;
    }
    const win = inputWindow();
    if (!win) return;
    // Keys in the page beside the window are the page's own.
    if (!win.el.contains(document.activeElement) && document.activeElement !== document.body &&
        document.activeElement !== null)
      return;
    let key = KEYS[e.key] || 0;
    let letter = 0;
    if (/^Key[A-Z]$/.test(e.code)) {
      key = LETTER;
      letter = e.code.charCodeAt(3);
    }
    const typed = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
    if (!key && !typed) return; // a modifier alone, or a key the dialog has no use for
    // The browser's own shortcuts stay the browser's (Ctrl+Tab too, where the browser has it).
    if ((e.ctrlKey || e.metaKey) && !e.altKey && (key === LETTER || key === 0)) return;
    e.preventDefault();
    if (e.repeat && key === KEYS[' ']) return;
    post(3, win.handle, key, modifiers(e), letter, handleOf(document.activeElement),
         typed < 256 ? typed : 0);
  }, true);

  document.addEventListener('keyup', (e) => {
    if (e.key === ' ' || e.key === 'F10' || e.key === 'Alt') {
      if (inputWindow()) e.preventDefault();
    }
  }, true);

  // ---- what the page says -----------------------------------------------------------------

  let lastSaid = '';
  function announce(value) {
    const region = document.getElementById('yox-live');
    // The same words again are still news: the region changes either way.
    lastSaid = value === lastSaid ? value + '\u00a0' : value;
    region.textContent = lastSaid;
  }

  function notice(value) {
    const el = document.getElementById('yox-notice');
    const line = document.createElement('div');
    line.textContent = value;
    el.append(line);
    el.hidden = false;
  }

  function ended() {
    const el = document.getElementById('yox-ended');
    el.hidden = false;
    el.querySelector('button').focus();
  }

  // The program waits for the user, with nothing of theirs left to take.
  function idle() { return waiter !== null && queue.length === 0; }

  return {
    idle, next, text, newWindow, destroyWindow, showWindow, hideWindow, setInert, setMinimized,
    frameWidth: () => 2 * FRAME, frameHeight: () => 2 * FRAME + TITLE, viewportWidth,
    viewportHeight, captionsFit, setFontSize, newControl, setText, appendText, setEnabled, focus,
    listInsert, listSelect, listRowsShown, newIcon, setWindowIcon, setStaticIcon, newMenu,
    menuAppend, menuEnable, menuOpen, messageBox, announce, notice, ended,
    // For the benchmarks: when the dialog first showed, the last input was queued, and the
    // program last began to wait for input, on the page's clock.
    shownAt: 0, postedAt: 0, waitingSince: 0,
  };
})();
